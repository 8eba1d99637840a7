// The phone test: the browser build on an emulated phone, played with real touch events on the
// page's controls; the page's fit, its installability, backup and restore, a game pad through a
// stub of the Gamepad API, and a start with no network.
//   node phone_test.js --site build/web/site --reference FOLDER [--browser chromium|firefox]
// Prints one line per test and "N passed, N failed"; the exit status is 1 when a test failed.
'use strict';
const fs = require('fs');
const path = require('path');
const {freshProfile, waitForCanvas, openSession, closeSession} = require('./browser');
const screen = require('./screen');
const {readOptions, caseList, runCases} = require('./test_runner');
const backup = require('../../web/backup');

const options = readOptions({browser: 'chromium'});
const chromium = options.browser !== 'firefox';
const font = screen.loadFont(options.reference);
const NAME_PROMPT = 'PLEASE ENTER YOUR NAME?';
const PORTRAIT = {width: 390, height: 844};
const LANDSCAPE = {width: 844, height: 390};
const CONTROLS = ['Up', 'Down', 'Left', 'Right', 'Space', 'Enter', 'Escape', 'P'];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const session = {browser: null, page: null, server: null, profile: freshProfile(), errors: []};

function phone(size, deviceScaleFactor = 3) {
    return {...size, deviceScaleFactor, isMobile: true, hasTouch: true};
}

async function openGame() {
    await session.page.goto(session.server.url, {waitUntil: 'load'});
    await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                       {timeout: 20000});
}

async function waitForScreen(what, test, timeout = 10000) {
    return (await waitForCanvas(font, what, test, () => session.page, timeout)).text;
}

const onTitle = (text) => text.includes('_____SCORE BOARD_____');

function playerCell(text) {
    const lines = text.split('\n');
    for (let row = 0; row < lines.length; ++row) {
        const col = [...lines[row]].indexOf('☺');
        if (col >= 0) {
            return [row + 1, col + 1];
        }
    }
    return null;
}

// The centre of the control whose aria-label starts with `label` (the key's name).
async function controlCentre(label) {
    const box = await session.page.evaluate((name) => {
        const found = [...document.querySelectorAll('button[aria-label]')].find((b) => {
            const text = b.getAttribute('aria-label');
            return (text === name || text.startsWith(name + ':')) && b.offsetParent !== null;
        });
        if (!found) {
            return null;
        }
        const r = found.getBoundingClientRect();
        return {x: r.x + r.width / 2, y: r.y + r.height / 2};
    }, label);
    if (!box) {
        throw new Error(`no control "${label}" is shown`);
    }
    return box;
}

// The controls show on a touch screen, or after the first touch where the browser does not say
// it has one (Firefox's emulation, which also loads the page anew when it starts or stops
// emulating a phone).
async function showControls() {
    await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0 &&
                                             window.touchControls, {timeout: 20000});
    if (!await session.page.evaluate(() => touchControls.shown())) {
        const box = await (await session.page.$('#canvas')).boundingBox();
        await session.page.touchscreen.tap(box.x + 5, box.y + 5);
    }
}

// A finger on the control for `hold` ms, as a player taps it.
async function touch(label, hold = 80) {
    const {x, y} = await controlCentre(label);
    await session.page.touchscreen.touchStart(x, y);
    await sleep(hold);
    await session.page.touchscreen.touchEnd();
    await sleep(60);
}

// The page fits: nothing scrolls sideways, the canvas's shown part and every control lie inside
// the window, and no control lies over the canvas's shown part. A browser may take a moment
// to lay the page out anew after the window changed.
async function checkFit(what) {
    for (let tries = 0; ; ++tries) {
        try {
            return await checkFitNow(what);
        } catch (error) {
            if (tries === 20) {
                throw error;
            }
            await sleep(150);
        }
    }
}

async function checkFitNow(what) {
    const layout = await session.page.evaluate(() => {
        const rect = (e) => {
            const r = e.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
        };
        const controls = [...document.querySelectorAll('.touch button, #bar > button')]
                             .filter((b) => b.offsetParent !== null).map(rect);
        return {scrollWidth: document.documentElement.scrollWidth, width: innerWidth,
                height: innerHeight, view: rect(document.getElementById('view')), controls};
    });
    const inside = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= layout.width + 0.5 &&
                          r.bottom <= layout.height + 0.5;
    const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                               a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const problems = [];
    if (layout.scrollWidth > layout.width) {
        problems.push(`the page is ${layout.scrollWidth} px wide in ${layout.width}`);
    }
    if (!inside(layout.view)) {
        problems.push(`the canvas lies at ${JSON.stringify(layout.view)}`);
    }
    layout.controls.forEach((c) => {
        if (!inside(c) || overlaps(c, layout.view)) {
            problems.push(`a control lies at ${JSON.stringify(c)}`);
        }
    });
    if (layout.controls.length < CONTROLS.length) {
        problems.push(`only ${layout.controls.length} controls are shown`);
    }
    if (problems.length) {
        throw new Error(`${what}: ${problems.join('; ')}`);
    }
    return layout;
}

// A cave whose every level has its exit one step down and two right of the start.
function walkMap() {
    const LEVELS = 91;
    const map = Buffer.alloc(256 + 32 * 32 * LEVELS);
    for (let level = 1; level < LEVELS; ++level) {
        map[level] = 5;
        map[128 + level] = 5;
        for (let row = 2; row < 30; ++row) {
            for (let col = 2; col < 30; ++col) {
                map[256 + (row * 32 + col) * LEVELS + level] = 249;
            }
        }
        map[256 + (6 * 32 + 7) * LEVELS + level] = 24;
    }
    return map;
}

async function chooseFile(selector, name, bytes) {
    const file = path.join(session.profile, name);
    fs.writeFileSync(file, bytes);
    const input = await session.page.$(selector);
    await input.uploadFile(file);
}

// Opens the page's folded menu with a touch and touches one of its items.
async function menuItem(id) {
    await touch('Menu');
    await session.page.waitForSelector(`#${id}`, {visible: true, timeout: 5000});
    const box = await (await session.page.$(`#${id}`)).boundingBox();
    await session.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The colours of the canvas as the screen shows it, in device pixels: a blurred picture has
// colours between the game's, a sharp one only the game's own.
async function shownColours() {
    const box = await (await session.page.$('#view')).boundingBox();
    const shot = await session.page.screenshot({encoding: 'base64', clip: box});
    return session.page.evaluate(async (png) => {
        const image = new Image();
        image.src = `data:image/png;base64,${png}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, image.width, image.height).data;
        const colours = new Set();
        for (let i = 0; i < data.length; i += 4) {
            colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        }
        return colours.size;
    }, shot);
}

const {cases, test} = caseList();

test('a page played with a mouse and a keyboard shows no touch controls', async () => {
    await session.page.setViewport({width: 1024, height: 800});
    await openGame();
    await waitForScreen('the title', onTitle);
    const shown = await session.page.evaluate(() => [...document.querySelectorAll('.touch')]
        .filter((part) => part.getBoundingClientRect().width > 0).map((part) => part.id));
    if (shown.length) {
        throw new Error(`the page shows ${shown.join(', ')}`);
    }
});

test('on a phone held upright the page fits, with every control a button named by its key',
     async () => {
    await session.page.setViewport(phone(PORTRAIT));
    await openGame();
    await showControls();
    await waitForScreen('the title', onTitle);
    for (const label of CONTROLS) {
        await controlCentre(label);
    }
    const layout = await checkFit('upright');
    const canvasWidth = await session.page.evaluate(
        () => document.getElementById('canvas').getBoundingClientRect().width);
    if (canvasWidth < layout.width - 2) {
        throw new Error(`the title is ${canvasWidth} px wide on a ${layout.width} px screen`);
    }
});

test('the title stays sharp at device pixel ratios 1, 2 and 3', async () => {
    const title = await shownColours();
    for (const ratio of [1, 2, 3]) {
        await session.page.setViewport({width: 1280, height: 800, deviceScaleFactor: ratio});
        await sleep(300);
        const scale = await session.page.evaluate(() => document.getElementById('canvas')
            .getBoundingClientRect().width * devicePixelRatio / 800);
        const colours = await shownColours();
        // Scaled by whole screen pixels where it is near one, and only the title's own colours.
        const whole = Math.floor(scale + 1e-6);
        if (scale < 1 || (scale - whole > 1e-6 && scale - whole < 0.25) || colours > title) {
            throw new Error(`at ${ratio} device pixels a picture pixel is ${scale} wide, and ` +
                            `the canvas shows ${colours} colours where the title has ${title}`);
        }
    }
    await session.page.setViewport(phone(PORTRAIT));
    await sleep(300);
});

test('sideways, on the smallest phone and on a large screen the page fits too', async () => {
    const sizes = [LANDSCAPE, {width: 320, height: 568}, {width: 568, height: 320},
                   {width: 1920, height: 1080}];
    try {
        for (const size of sizes) {
            await session.page.setViewport(phone(size, 2));
            await showControls();
            await checkFit(`at ${size.width} × ${size.height}`);
        }
    } finally {
        await session.page.setViewport(phone(PORTRAIT));
        await sleep(300);
    }
});

test('a restore asks first, refuses what is no backup and puts a backup\'s files in place',
     async () => {
    const answers = [];
    const answer = (dialog) => {
        answers.push(dialog.type());
        dialog.accept();
    };
    session.page.on('dialog', answer);
    try {
        await chooseFile('#restoreFile', 'notes.tar', Buffer.from('not a tar at all'.repeat(64)));
        await session.page.waitForFunction(
            () => /not a backup/.test(document.getElementById('note').textContent),
            {timeout: 5000});
        const tar = backup.makeBackup([{name: 'data/default.map', bytes: walkMap()}], 0);
        await Promise.all([session.page.waitForNavigation({timeout: 20000}),
                           chooseFile('#restoreFile', 'walk.tar', Buffer.from(tar))]);
    } finally {
        session.page.off('dialog', answer);
    }
    if (answers.join() !== 'alert,confirm') {
        throw new Error(`the page asked ${answers.join()}`);
    }
    await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                       {timeout: 20000});
});

test('PLAY MAP with the Enter control, the d-pad to level 2, Escape and Q, the name typed in ' +
     'the text field: the board shows it', async () => {
    await waitForScreen('the title', onTitle);
    await showControls();
    await touch('Enter');
    const start = playerCell(await waitForScreen('the cave', (t) => playerCell(t) !== null));
    // Upright, the playfield is shown larger on its own.
    const zoom = await session.page.evaluate(() => ({
        canvas: document.getElementById('canvas').getBoundingClientRect().width,
        width: innerWidth}));
    if (zoom.canvas <= zoom.width) {
        throw new Error(`in play the picture is ${zoom.canvas} px wide in ${zoom.width}`);
    }
    await checkFit('in play');
    for (const arrow of ['Down', 'Right', 'Right']) {
        await touch(arrow);
    }
    await waitForScreen('level 2', (t) => /LEVEL =2\b/.test(t));
    await touch('Escape');
    await touch('Q');
    await waitForScreen('the name entry', (t) => t.includes(NAME_PROMPT), 15000);
    await session.page.waitForFunction(() => document.activeElement &&
                                             document.activeElement.id === 'line',
                                       {timeout: 5000});
    if (chromium) {
        // As a phone's keyboard types: text into the focused field, a key of no PC position.
        const cdp = await session.page.createCDPSession();
        await cdp.send('Input.insertText', {text: 'Thumbs'});
        await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Backspace',
                                                  windowsVirtualKeyCode: 8});
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Backspace',
                                                  windowsVirtualKeyCode: 8});
        const left = await session.page.evaluate(() => document.getElementById('line').value);
        if (left !== 'Thumb') {
            throw new Error(`the text field holds ${JSON.stringify(left)}`);
        }
    } else {
        // Firefox's driver types only with key events, which the game takes itself.
        await session.page.type('#line', 'Thumb', {delay: 40});
    }
    await touch('Enter');
    const text = await waitForScreen('the board', (t) => onTitle(t) && t.includes('Thumb'));
    if (!text.includes('Thumb died on level 2') || !text.includes('Score: 100')) {
        throw new Error(`the board does not show the game:\n${text}`);
    }
});

test('a swipe on the playfield is a step; a finger sliding off a control lets its key go',
     async () => {
    await touch('Enter');
    const start = playerCell(await waitForScreen('the cave', (t) => playerCell(t) !== null));
    const box = await (await session.page.$('#view')).boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    await session.page.touchscreen.touchStart(x, y);
    await session.page.touchscreen.touchMove(x + 20, y);
    await session.page.touchscreen.touchMove(x + 60, y);
    await session.page.touchscreen.touchEnd();
    await waitForScreen('a step right', (t) => String(playerCell(t)) ===
                                               String([start[0], start[1] + 1]));
    // Down held, the finger slides off the control to the side: the key is let go there, so
    // the step is taken and the control no longer shows held.
    const down = await controlCentre('Down');
    await session.page.touchscreen.touchStart(down.x, down.y);
    await sleep(80);
    await session.page.touchscreen.touchMove(down.x + 200, down.y - 300);
    await sleep(200);
    const stillHeld = await session.page.evaluate(
        () => document.querySelectorAll('.touch button.held').length);
    await session.page.touchscreen.touchEnd();
    if (stillHeld) {
        throw new Error('the control still holds its key after the finger slid off');
    }
    await waitForScreen('a step down', (t) => String(playerCell(t)) ===
                                              String([start[0] + 1, start[1] + 1]));
    await touch('Escape');
    await touch('Q');
    await waitForScreen('the name entry', (t) => t.includes(NAME_PROMPT), 15000);
    await touch('Enter');
    await waitForScreen('the title', onTitle);
});

test('a game pad: A starts PLAY MAP, the d-pad walks, a pad pulled out pauses the game',
     async () => {
    await session.page.evaluate(() => {
        const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
        window.stubPad = {id: 'stub pad', index: 0, connected: true, mapping: 'standard',
                          timestamp: 0, axes: [0, 0, 0, 0], buttons};
        navigator.getGamepads = () => [window.stubPad.connected ? window.stubPad : null];
        const event = new Event('gamepadconnected');
        event.gamepad = window.stubPad;
        window.dispatchEvent(event);
    });
    const pad = async (button, hold = 100) => {
        await session.page.evaluate((b) => { stubPad.buttons[b].pressed = true; }, button);
        await sleep(hold);
        await session.page.evaluate((b) => { stubPad.buttons[b].pressed = false; }, button);
        await sleep(100);
    };
    await pad(0);  // A: Enter on the title
    const start = playerCell(await waitForScreen('the cave', (t) => playerCell(t) !== null));
    await pad(15);  // the d-pad's right
    await waitForScreen('a step right', (t) => String(playerCell(t)) ===
                                               String([start[0], start[1] + 1]));
    await session.page.evaluate(() => {
        stubPad.connected = false;
        const event = new Event('gamepaddisconnected');
        event.gamepad = stubPad;
        window.dispatchEvent(event);
    });
    await waitForScreen('the pause', (t) => t.includes('PAUSED'));
    await touch('Space');
    await touch('Escape');
    await touch('Q');
    await waitForScreen('the name entry', (t) => t.includes(NAME_PROMPT), 15000);
    await touch('Enter');
    await waitForScreen('the title', onTitle);
});

test('Back up my files gives one tar file with the board and the maps', async () => {
    // The file the page hands the browser to download, as the link it clicks holds it.
    await session.page.evaluate(() => {
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function() {
            window.downloaded = {name: this.download,
                                 bytes: fetch(this.href).then((r) => r.arrayBuffer())};
            click.call(this);
        };
    });
    await menuItem('backup');
    await session.page.waitForFunction(() => window.downloaded, {timeout: 5000});
    const download = await session.page.evaluate(async () => ({
        name: downloaded.name, bytes: Array.from(new Uint8Array(await downloaded.bytes))}));
    if (!/^glyphcave-backup-\d{4}-\d\d-\d\d\.tar$/.test(download.name)) {
        throw new Error(`the backup is named ${download.name}`);
    }
    {
        const read = backup.readBackup(new Uint8Array(download.bytes));
        if (read.error) {
            throw new Error(read.error);
        }
        const names = read.files.map((f) => f.name);
        const board = read.files.find((f) => f.name === 'data/score.brd');
        if (!board || !Buffer.from(board.bytes).toString('latin1').includes('"Thumb"') ||
            !names.includes('data/default.map') || !names.includes('maps/tutorial.map')) {
            throw new Error(`the backup holds ${names.join(', ')}`);
        }
    }
});

test('the page is installable and, after one visit, starts to the title with no network',
     async () => {
    await session.page.evaluate(() => navigator.serviceWorker.ready);
    await openGame();  // now under the worker
    if (chromium) {
        const cdp = await session.page.createCDPSession();
        const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
        if (installabilityErrors.length) {
            throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
        }
    }
    const persisted = await session.page.evaluate(() => navigator.storage.persisted());
    console.log(`#   the browser keeps the storage: ${persisted}`);
    // No server at all, and the browser told it is offline where its driver can.
    session.server.stop();
    if (chromium) {
        await session.page.setOfflineMode(true);
    }
    await openGame();
    await waitForScreen('the title offline', (t) => onTitle(t) && t.includes('Thumb'));
});

runCases({
    cases, session, options, label: 'phone',
    setUp: () => openSession(session, options),
    tearDown: () => closeSession(session),
});
