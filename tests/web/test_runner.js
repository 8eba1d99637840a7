// What the browser tests share around their cases: the options of their command line, the list
// of cases, and the run of them with one line each and the totals.
'use strict';
const fs = require('fs');
const path = require('path');

// `--name value` pairs of the command line over `defaults`.
function readOptions(defaults) {
    const options = {...defaults};
    for (let i = 2; i < process.argv.length; i += 2) {
        options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
    }
    return options;
}

// The cases of one test program, in the order they are added and run.
function caseList() {
    const cases = [];
    const test = (name, run) => {
        cases.push({name, run});
    };
    return {cases, test};
}

// Runs each case whose name holds `options.only`, in turn, after `setUp`: a page error that
// `session.errors` collected during a case fails it, and a failed case leaves a screenshot in
// the profile, then `afterFailure` brings the page back. `beforeEach` comes before every case,
// `tearDown` after the last. Prints "BROWSER LABEL: N passed, N failed", removes the profile
// when all passed, and ends the process: status 1 when a case or the run itself failed.
async function runCases({cases, session, options, label, setUp, beforeEach, afterFailure,
                         tearDown}) {
    let passed = 0;
    let failed = 0;
    try {
        try {
            await setUp();
            for (const {name, run} of cases.filter((c) => c.name.includes(options.only || ''))) {
                session.errors = [];
                const started = Date.now();
                try {
                    if (beforeEach) {
                        await beforeEach();
                    }
                    await run();
                    if (session.errors.length) {
                        throw new Error(session.errors.join('\n'));
                    }
                    ++passed;
                    console.log(`ok   ${name} (${Date.now() - started} ms)`);
                } catch (error) {
                    ++failed;
                    console.log(`FAIL ${name}\n     ${String(error.stack || error)
                        .replace(/\n/g, '\n     ')}`);
                    await session.page.screenshot({path: path.join(session.profile,
                                                                   `failed-${failed}.png`)})
                        .catch(() => {});
                    if (afterFailure) {
                        await afterFailure();
                    }
                }
            }
        } finally {
            await tearDown();
        }
    } catch (error) {
        const program = label ? `${label} test` : 'browser test';
        console.log(`FAIL the ${program} itself: ${error.stack || error}`);
        process.exit(1);
    }
    const totals = `${passed} passed, ${failed} failed`;
    console.log(`${options.browser}${label ? ' ' + label : ''}: ${totals}`);
    if (failed === 0) {
        fs.rmSync(session.profile, {recursive: true, force: true});
    } else {
        console.log(`the browser profile and screenshots are in ${session.profile}`);
    }
    process.exit(failed === 0 ? 0 : 1);
}

module.exports = {readOptions, caseList, runCases};
