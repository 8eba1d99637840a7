// Starting what the browser test needs: the page's static server and a headless browser
// (Debian's chromium or firefox-esr, never a downloaded one), and reading a page's canvas.
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {countOnPage} = require('./page_counters');
const screen = require('./screen');

const ROOT = path.resolve(__dirname, '../..');

// The browser's program: $GLYPHCAVE_CHROMIUM / $GLYPHCAVE_FIREFOX, else the first on PATH.
function browserProgram(kind) {
    const setting = process.env[kind === 'firefox' ? 'GLYPHCAVE_FIREFOX' : 'GLYPHCAVE_CHROMIUM'];
    if (setting) {
        return setting;
    }
    const names = kind === 'firefox' ? ['firefox-esr', 'firefox']
                                     : ['chromium', 'chromium-browser', 'google-chrome'];
    for (const name of names) {
        for (const folder of (process.env.PATH || '').split(path.delimiter)) {
            const candidate = path.join(folder, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch (error) {
            }
        }
    }
    throw new Error(`no ${kind} on PATH; set GLYPHCAVE_${kind === 'firefox' ? 'FIREFOX'
                                                                         : 'CHROMIUM'}`);
}

function freshProfile() {
    return fs.mkdtempSync(path.join(os.tmpdir(), 'glyphcave-browser-'));
}

// A headless browser on the profile folder given (kept across restarts) or a fresh one.
async function launch(kind, profile) {
    const executablePath = browserProgram(kind);
    if (kind === 'firefox') {
        return puppeteer.launch({browser: 'firefox', executablePath, headless: true,
                                 userDataDir: profile, protocolTimeout: 60000});
    }
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--disable-background-timer-throttling',
                  '--disable-renderer-backgrounding', '--autoplay-policy=no-user-gesture-required'];
    // Chromium refuses to run as root with its sandbox; anyone else keeps it.
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');
    }
    return puppeteer.launch({executablePath, headless: true, userDataDir: profile, args,
                             protocolTimeout: 60000});
}

// The page's server on a free port; resolves with {url, stop}.
function serve(site) {
    return new Promise((resolve, reject) => {
        const server = spawn(process.execPath, [path.join(ROOT, 'web/serve.js'), site, '0'],
                             {stdio: ['ignore', 'pipe', 'inherit']});
        let out = '';
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const line = out.match(/^(http:\S+)\n/);
            if (line) {
                resolve({url: line[1].replace('localhost', '127.0.0.1'),
                         stop: () => server.kill()});
            }
        });
        server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
    });
}

// The canvas of a page or frame as RGBA bytes, or null while there is none.
async function canvasPicture(target) {
    const encoded = await target.evaluate(() => {
        const canvas = document.getElementById('canvas');
        if (!canvas || canvas.hidden || canvas.width !== 800) {
            return null;
        }
        const bytes = canvas.getContext('2d').getImageData(0, 0, 800, 600).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    });
    return encoded === null ? null : {data: Buffer.from(encoded, 'base64'), channels: 4};
}

// Waits until the canvas of the page or frame that `target()` gives shows what
// `test(text, shown)` wants, `text` being the whole grid read with `font`; gives {text, shown}.
// A frame that is not there yet, or has gone, is looked at again until `timeout` ms are up.
async function waitForCanvas(font, what, test, target, timeout = 10000) {
    const end = Date.now() + timeout;
    let text = '';
    while (Date.now() < end) {
        const frame = await target();
        const shown = frame && await canvasPicture(frame).catch(() => null);
        if (shown) {
            text = screen.pageText(font, shown);
            if (test(text, shown)) {
                return {text, shown};
            }
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`the screen never showed ${what}; it shows:\n${text}`);
}

// A phone test's session: the site served, one browser on the session's profile and its first
// page, whose errors the session collects and whose paints are counted (page_counters.js).
async function openSession(session, options) {
    session.server = await serve(path.resolve(options.site));
    session.browser = await launch(options.browser, session.profile);
    session.page = (await session.browser.pages())[0] || await session.browser.newPage();
    await countOnPage(session.page);
    session.page.on('pageerror', (error) => {
        session.errors.push(`page error: ${error.message}`);
    });
}

// Ends what openSession started, as far as it got.
async function closeSession(session) {
    if (session.browser) {
        await session.browser.close();
    }
    if (session.server) {
        session.server.stop();
    }
}

module.exports = {launch, serve, freshProfile, canvasPicture, waitForCanvas, browserProgram,
                  openSession, closeSession, ROOT};
