// The browser build's figures, for scripts/bench: sizes, time to the first title picture,
// main-thread busy time at rest, whip frame timing and the cost of a pass and a paint, in
// headless Chromium. node bench.js --site build/web/site; prints a Markdown table under a line
// with the date and the machine, both as the README gives them.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {launch, serve, freshProfile} = require('./browser');
const {phoneRows} = require('./phone_figures');
const {countOnPage} = require('./page_counters');

const options = {seconds: 5};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
const seconds = Number(options.seconds);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function gzipped(names) {
    return names.reduce((sum, name) => sum + zlib.gzipSync(
        fs.readFileSync(path.join(options.site, name)), {level: 9}).length, 0);
}

function percentile(values, fraction) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted.length ? sorted[Math.max(0, Math.ceil(fraction * sorted.length) - 1)] : NaN;
}

async function strike(page, key, hold = 60) {
    await page.keyboard.down(key);
    await sleep(hold);
    await page.keyboard.up(key);
    await sleep(150);
}

// The main thread's busy share over `seconds`, from the browser's own task accounting.
async function busyShare(page) {
    const before = await page.metrics();
    await sleep(seconds * 1000);
    const after = await page.metrics();
    return (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
}

// Level 1 is one cell without floor: every enemy is parked beside the player, none ever moves,
// and every whip spin kills the parked ones again and wins its whip back.
function benchMap() {
    const map = new Uint8Array(256 + 32 * 32 * 91);
    map[1] = 1;
    map[129] = 1;
    return Array.from(map);
}

async function main() {
    const server = await serve(path.resolve(options.site));
    const browser = await launch('chromium', freshProfile());
    const rows = [];
    try {
        const page = await browser.newPage();
        await countOnPage(page);
        await page.setViewport({width: 1024, height: 800});
        const firsts = [];
        for (let i = 0; i < 5; ++i) {
            await page.goto(`${server.url}?timing`, {waitUntil: 'load'});
            await page.waitForFunction(() => pageCounters.firstPaint > 0, {timeout: 20000});
            firsts.push(await page.evaluate(() => pageCounters.firstPaint));
        }
        await sleep(1000);
        const menu = await busyShare(page);
        // The title screen drawn whole and presented, once per Space, and painted.
        const atMenu = await page.evaluate(() => ({runMs: pageCounters.runMs,
                                                   paints: pageCounters.paints,
                                                   paintMs: pageCounters.paintMs}));
        const PRESSES = 12;
        for (let i = 0; i < PRESSES; ++i) {
            await strike(page, ' ');
        }
        const afterMenu = await page.evaluate(() => ({runMs: pageCounters.runMs,
                                                      paints: pageCounters.paints,
                                                      paintMs: pageCounters.paintMs}));
        const titleMs = (afterMenu.runMs - atMenu.runMs) / PRESSES +
                        (afterMenu.paintMs - atMenu.paintMs) / (afterMenu.paints - atMenu.paints);

        await page.evaluate((bytes) => Module.playerFiles.addMap('bench.map', new Uint8Array(bytes)),
                            benchMap());
        await page.focus('#canvas');
        await strike(page, ' ');
        await strike(page, 'Enter');
        await page.keyboard.type('bench', {delay: 60});
        await strike(page, 'Enter');
        await sleep(1000);
        const play = await busyShare(page);

        const before = await page.evaluate(() => ({runs: pageCounters.runs,
                                                   runMs: pageCounters.runMs,
                                                   paints: pageCounters.paints,
                                                   paintMs: pageCounters.paintMs}));
        await page.keyboard.down(' ');
        const whip = await busyShare(page);
        await page.keyboard.up(' ');
        const after = await page.evaluate(() => ({runs: pageCounters.runs,
                                                  runMs: pageCounters.runMs,
                                                  paints: pageCounters.paints,
                                                  paintMs: pageCounters.paintMs}));
        await sleep(300);
        // Escape and Q, a name, then QUIT: the game writes its timing log as it ends.
        await strike(page, 'Escape');
        await strike(page, 'q');
        await sleep(1500);
        await strike(page, 'Enter');
        await sleep(3500);
        for (let i = 0; i < 2; ++i) {  // from LOAD MAP, where the menu comes back, to QUIT
            await strike(page, ' ');
        }
        await strike(page, 'Enter');
        await page.waitForFunction(() => Module.glyphcave.ended === true, {timeout: 10000});
        const trace = await page.evaluate(
            () => new TextDecoder().decode(Module.playerFiles.read('timing.trace')));
        const gaps = [];
        const late = [];
        let previous = null;
        for (const line of trace.split('\n')) {
            const [kind, step, due, at] = line.split(' ');
            if (kind !== 'w') {
                continue;
            }
            late.push((Number(at) - Number(due)) * 1000);
            if (Number(step) > 1 && previous !== null) {
                gaps.push((Number(at) - previous) * 1000);
            }
            previous = Number(at);
        }

        const game = gzipped(['glyphcave.wasm', 'glyphcave.js']);
        const editor = gzipped(['map_edit.wasm', 'map_edit.js']);
        const pages = gzipped(['index.html', 'editor.html', 'bridge.js', 'page.js', 'files_menu.js',
                               'game.js', 'editor.js', 'touch.js', 'backup.js', 'glyphcave.css',
                               'manifest.webmanifest', 'sw.js']);
        const data = gzipped(['glyphcave.data']);
        const pct = (share) => `${(100 * share).toFixed(2)} %`;
        const passMs = (after.runMs - before.runMs) / (after.runs - before.runs);
        const paintMs = (after.paintMs - before.paintMs) / (after.paints - before.paints);
        rows.push(['the game: wasm + JS, gzipped', `${(game / 1024).toFixed(1)} KB`, '≤ 100 KB']);
        rows.push(['the editor: wasm + JS, gzipped', `${(editor / 1024).toFixed(1)} KB`, '']);
        rows.push(['the pages, styles and their scripts; the shipped files, gzipped',
                   `${(pages / 1024).toFixed(1)} KB; ${(data / 1024).toFixed(1)} KB`, '']);
        rows.push(['navigation to the first title picture (median of 5 loads)',
                   `${percentile(firsts, 0.5).toFixed(0)} ms (${Math.min(...firsts).toFixed(0)}` +
                   ` to ${Math.max(...firsts).toFixed(0)} ms)`, '≤ 300 ms']);
        rows.push(['main thread busy in the menu at rest', pct(menu), '≤ 1 %']);
        rows.push(['main thread busy in play at rest', pct(play), '≤ 1 %']);
        rows.push(['main thread busy with the whip spun again and again', pct(whip), '']);
        rows.push([`whip frames (${late.length})`,
                   `at least ${percentile(gaps, 0).toFixed(2)} ms apart (median ` +
                   `${percentile(gaps, 0.5).toFixed(2)} ms); late by ` +
                   `${percentile(late, 0.5).toFixed(2)} ms (median), ` +
                   `${percentile(late, 0.99).toFixed(2)} ms (99th percentile)`, '≥ 10 ms apart']);
        // Counted from outside the page: a run is a timer's or a page event's whole call into
        // the program, Asyncify's unwinding and rewinding with it.
        rows.push(['one pass of the whip spin (playfield drawn, frame, present; with Asyncify\'s' +
                   ' unwind and rewind)',
                   `${(passMs * 1000).toFixed(0)} µs`, '']);
        rows.push(['one paint of the page on the canvas (ring order, putImageData)',
                   `${(paintMs * 1000).toFixed(0)} µs`, '']);
        const desktop = Number(options['desktop-title-us']);
        rows.push(['the title screen drawn, presented and painted' +
                   (desktop > 0 ? '; as a ratio to the desktop build\'s draw and present' : ''),
                   `${(titleMs * 1000).toFixed(0)} µs` +
                   (desktop > 0 ? `; ${(titleMs * 1000 / desktop).toFixed(1)}` : ''), '']);
        rows.push(...await phoneRows(browser, server.url, seconds));
    } finally {
        await browser.close();
        server.stop();
    }
    // The line the README gives with the table: which day, which machine, how busy it was.
    const cpu = os.cpus();
    console.log(`Measured ${new Date().toISOString().slice(0, 10)} by tests/web/bench.js in ` +
                `headless Chromium on ${cpu.length ? cpu[0].model.trim() : 'an unknown CPU'} ` +
                `(${cpu.length} threads, load average ${os.loadavg()[0].toFixed(0)}):`);
    console.log('');
    console.log('| the browser build (headless Chromium) | measured | goal |');
    console.log('|---|---|---|');
    for (const row of rows) {
        console.log(`| ${row.join(' | ')} |`);
    }
}

main().catch((error) => {
    console.error(`bench: ${error.stack || error}`);
    process.exit(1);
});
