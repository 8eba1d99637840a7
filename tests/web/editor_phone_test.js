// The map editor on an emulated phone: EDIT MAP opened and a map made, drawn and saved with real
// touch events only, on the editor's own controls, its text field and its canvas; the editor's
// page fits the phone, and shows no controls to a mouse and a keyboard.
//   node editor_phone_test.js --site build/web/site --reference FOLDER [--browser chromium|firefox]
// Prints one line per test and "N passed, N failed"; the exit status is 1 when a test failed.
'use strict';
const fs = require('fs');
const path = require('path');
const {freshProfile, waitForCanvas, openSession, closeSession, ROOT} = require('./browser');
const screen = require('./screen');
const {readOptions, caseList, runCases} = require('./test_runner');

const options = readOptions({browser: 'chromium'});
const chromium = options.browser !== 'firefox';
const font = screen.loadFont(options.reference);
const PORTRAIT = {width: 390, height: 844};
const LANDSCAPE = {width: 844, height: 390};
const CONTROLS = ['Up', 'Down', 'Left', 'Right', 'Enter', 'Escape', 'Keyboard', 'Space',
                  'Page Up', 'Page Down', 'Ctrl+S', 'Ctrl+Z', 'F1'];
// The map file: a header, then each cell's glyph on each level, level by level across a cell.
const LEVELS = 91;
const cellAt = (row, col, level) => 256 + (row * 32 + col) * LEVELS + level;
const FLOOR = 0xf9;
// The maps the editor lists before its "new map ..." line.
const LISTED_MAPS = 1 + fs.readdirSync(path.join(ROOT, 'maps')).filter((n) => /\.map$/.test(n))
    .length;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const session = {browser: null, page: null, server: null, profile: freshProfile(), errors: []};

function phone(size) {
    return {...size, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
}

async function openGame() {
    await session.page.goto(session.server.url, {waitUntil: 'load'});
    await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                       {timeout: 20000});
}

// The editor's frame while EDIT MAP runs, or null.
async function editorFrame() {
    const handle = await session.page.$('#editor');
    return handle ? handle.contentFrame() : null;
}

async function editor() {
    const frame = await editorFrame();
    if (!frame) {
        throw new Error('the editor is not open');
    }
    return frame;
}

async function waitForScreen(what, test, target = () => session.page, timeout = 10000) {
    return (await waitForCanvas(font, what, test, target, timeout)).text;
}

const onTitle = (text) => text.includes('_____SCORE BOARD_____');
const inEditor = (what, test, timeout) => waitForScreen(what, test, editorFrame, timeout);

// Where the frame's page lies in the game's page, to touch what the frame shows.
async function frameOffset() {
    const box = await (await session.page.$('#editor')).boundingBox();
    return {x: box.x, y: box.y};
}

// The centre of the shown control whose aria-label starts with `label` (the key's name), in
// the game's page, or null; in the editor's frame while it is open.
async function controlCentre(label) {
    const frame = await editorFrame();
    const box = await (frame || session.page).evaluate((name) => {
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
    const offset = frame ? await frameOffset() : {x: 0, y: 0};
    return {x: box.x + offset.x, y: box.y + offset.y};
}

// A finger on the control for `hold` ms, as a player taps it.
async function touch(label, hold = 80) {
    const {x, y} = await controlCentre(label);
    await session.page.touchscreen.touchStart(x, y);
    await sleep(hold);
    await session.page.touchscreen.touchEnd();
    await sleep(80);
}

// The game's page's controls show on a touch screen, or after the first touch where the browser
// does not say it has one (Firefox's emulation).
async function showControls() {
    await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0 &&
                                             window.touchControls, {timeout: 20000});
    if (!await session.page.evaluate(() => touchControls.shown())) {
        const box = await (await session.page.$('#canvas')).boundingBox();
        await session.page.touchscreen.tap(box.x + 5, box.y + 5);
    }
}

// The page point over the centre of the level's cell (row, column) on the editor's canvas.
async function cellPoint(row, col) {
    const frame = await editor();
    const box = await frame.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {x: r.x, y: r.y, scale: r.width / 800};
    });
    const offset = await frameOffset();
    // Row r of the level is the screen's text row r + 2 (of 16 pixels), column c its column
    // c + 2 (of 8), counted from 1.
    return {x: offset.x + box.x + (col + 1.5) * 8 * box.scale,
            y: offset.y + box.y + (row + 1.5) * 16 * box.scale};
}

// A finger drawn along the level's cells from `from` to `to` ([row, column]), in steps.
async function drag(from, to, steps = 8) {
    const start = await cellPoint(from[0], from[1]);
    const end = await cellPoint(to[0], to[1]);
    await session.page.touchscreen.touchStart(start.x, start.y);
    for (let i = 1; i <= steps; ++i) {
        await sleep(30);
        await session.page.touchscreen.touchMove(start.x + (end.x - start.x) * i / steps,
                                                 start.y + (end.y - start.y) * i / steps);
    }
    await sleep(60);
    await session.page.touchscreen.touchEnd();
    await sleep(100);
}

// The editor's page fits the phone: nothing scrolls sideways, the canvas and every control lie
// inside the frame, which lies inside the window, and no control lies over the canvas.
async function checkFit(what) {
    let problems = [];
    for (let tries = 0; tries < 20; ++tries) {
        const frame = await editor();
        const layout = await frame.evaluate(() => {
            const rect = (e) => {
                const r = e.getBoundingClientRect();
                return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
            };
            const controls = [...document.querySelectorAll('.touch button')]
                                 .filter((b) => b.offsetParent !== null).map(rect);
            return {scrollWidth: document.documentElement.scrollWidth, width: innerWidth,
                    height: innerHeight, canvas: rect(document.getElementById('canvas')),
                    controls};
        });
        const outer = await session.page.evaluate(() => ({
            scrollWidth: document.documentElement.scrollWidth, width: innerWidth,
            frame: document.getElementById('editor').getBoundingClientRect().toJSON()}));
        const inside = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= layout.width + 0.5 &&
                              r.bottom <= layout.height + 0.5;
        const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                                   a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
        problems = [];
        if (layout.scrollWidth > layout.width || outer.scrollWidth > outer.width ||
            outer.frame.right > outer.width + 0.5) {
            problems.push(`the editor's page is ${layout.scrollWidth} px wide in ${layout.width}`);
        }
        if (!inside(layout.canvas)) {
            problems.push(`the canvas lies at ${JSON.stringify(layout.canvas)}`);
        }
        layout.controls.forEach((c) => {
            if (!inside(c) || overlaps(c, layout.canvas)) {
                problems.push(`a control lies at ${JSON.stringify(c)}`);
            }
        });
        if (layout.controls.length < CONTROLS.length) {
            problems.push(`only ${layout.controls.length} controls are shown`);
        }
        if (!problems.length) {
            return;
        }
        await sleep(150);
    }
    throw new Error(`${what}: ${problems.join('; ')}`);
}

// What the text field of the editor's page holds focused, or null when it has no focus.
function focusedLine() {
    return editor().then((frame) => frame.evaluate(() => (
        document.activeElement && document.activeElement.id === 'line'
            ? document.activeElement.value : null)));
}

// Typed into the editor's text field as a phone's keyboard types: text into the focused field,
// with no key of a PC keyboard. Firefox's driver types only with key events, which the editor
// takes itself.
async function typeInField(text) {
    const frame = await editor();
    await frame.waitForFunction(() => document.activeElement &&
                                      document.activeElement.id === 'line', {timeout: 5000});
    if (chromium) {
        const cdp = await session.page.createCDPSession();
        await cdp.send('Input.insertText', {text});
        await cdp.detach();
    } else {
        await frame.type('#line', text, {delay: 40});
    }
    await sleep(100);
}

function readPlayerFile(target, name) {
    return target.evaluate((file) => Array.from(Module.playerFiles.read(file)), name)
        .then((bytes) => Buffer.from(bytes));
}

async function waitForFile(name, test, what) {
    const frame = await editor();
    const end = Date.now() + 10000;
    let bytes = null;
    while (Date.now() < end) {
        bytes = await readPlayerFile(frame, name).catch(() => null);
        if (bytes && test(bytes)) {
            return bytes;
        }
        await sleep(100);
    }
    throw new Error(`${name} never held ${what}; it holds ${bytes ? bytes.length : 'no'} bytes`);
}

// EDIT MAP from the title, with the touch controls: Space twice, Enter.
async function editMapByTouch() {
    await waitForScreen('the title', onTitle);
    await touch('Space');
    await touch('Space');
    await touch('Enter');
    await inEditor('the editor\'s list of maps', (t) => t.includes('new map ...'));
    const frame = await editor();
    await frame.waitForFunction(() => window.touchControls && touchControls.shown(),
                                {timeout: 5000});
}

const {cases, test} = caseList();

test('the editor played with a mouse and a keyboard shows no touch controls', async () => {
    await session.page.setViewport({width: 1024, height: 800});
    await openGame();
    await waitForScreen('the title', onTitle);
    for (const key of [' ', ' ', 'Enter']) {
        await session.page.keyboard.down(key);
        await sleep(60);
        await session.page.keyboard.up(key);
        await sleep(60);
    }
    await inEditor('the editor\'s list of maps', (t) => t.includes('new map ...'));
    const frame = await editor();
    const shown = await frame.evaluate(() => [...document.querySelectorAll('.touch')]
        .filter((part) => part.getBoundingClientRect().width > 0).map((part) => part.id));
    const corner = await frame.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top];
    });
    if (shown.length || corner.join() !== '0,0') {
        throw new Error(`the editor shows ${shown.join(', ')}, its canvas at ${corner}`);
    }
    await session.page.keyboard.press('Escape');
    await session.page.waitForFunction(() => !document.getElementById('editor'),
                                       {timeout: 10000});
});

test('on a phone EDIT MAP shows the editor\'s controls; its page fits upright and sideways',
     async () => {
    await session.page.setViewport(phone(PORTRAIT));
    await openGame();
    await showControls();
    await editMapByTouch();
    for (const label of CONTROLS) {
        await controlCentre(label);
    }
    await checkFit('upright');
    try {
        await session.page.setViewport(phone(LANDSCAPE));
        await sleep(300);
        if (await editorFrame()) {
            await checkFit('sideways');
        }
    } finally {
        await session.page.setViewport(phone(PORTRAIT));
        await sleep(300);
    }
});

test('a new map named in the text field, walked with the d-pad, drawn with a finger, saved ' +
     'with Ctrl+S, and Y saves it on leaving', async () => {
    // Firefox's emulation loads the page anew when it changes: EDIT MAP again.
    if (!await editorFrame()) {
        await showControls();
        await editMapByTouch();
    }
    for (let i = 0; i < LISTED_MAPS; ++i) {
        await touch('Down');
    }
    await touch('Enter');
    await inEditor('the new map prompt', (t) => t.includes('Name of the new map'));
    if (await focusedLine() === null) {
        throw new Error('the prompt gives no text field the focus');
    }
    await typeInField('thumbmap');
    await inEditor('the name typed', (t) => t.includes('thumbmap_'));
    await touch('Enter');
    await inEditor('the new map open', (t) => t.includes('Map: thumbmap'));
    if (await focusedLine() !== null) {
        throw new Error('the text field keeps the focus after the prompt');
    }

    // The d-pad moves the cursor, a key at a time.
    const cursor = (t) => (t.match(/Cursor: row (\d+), column (\d+)/) || []).slice(1).join();
    const at = cursor(await inEditor('the cursor', (t) => cursor(t) !== ''));
    const [row, col] = at.split(',').map(Number);
    await touch('Down');
    await touch('Right');
    await touch('Right');
    await inEditor('the cursor moved', (t) => cursor(t) === `${row + 1},${col + 2}`);

    // A finger drawn along row 10 paints the floor brush cell by cell, with no gap.
    await drag([10, 4], [10, 12]);
    // Row r of the level is line r + 1 of the screen's text, column c its character c + 1.
    const painted = (t) => [...t.split('\n')[11]].slice(5, 14).every((c) => c === '∙');
    await inEditor('the stroke', painted);
    await touch('Ctrl+S');
    const saved = await waitForFile('maps/thumbmap.map', (b) => b.length > cellAt(31, 31, 90),
                                    'the map');
    const stroke = Array.from({length: 9}, (_, i) => saved[cellAt(10, 4 + i, 1)]);
    if (stroke.some((b) => b !== FLOOR) || saved[cellAt(10, 13, 1)] === FLOOR ||
        saved[cellAt(11, 8, 1)] === FLOOR) {
        throw new Error(`row 10 of level 1 holds ${saved.subarray(cellAt(10, 0, 1))
            .filter((_, i) => i % LEVELS === 0).subarray(0, 32).toString('hex')}`);
    }
    await inEditor('no unsaved changes', (t) => t.includes('Map: thumbmap') &&
                                                !t.includes('unsaved changes'));

    // A tap is a click: one cell painted; Page Down goes to level 2 and back with Page Up.
    await session.page.touchscreen.tap((await cellPoint(20, 20)).x, (await cellPoint(20, 20)).y);
    await inEditor('the tapped cell', (t) => [...t.split('\n')[21]][21] === '∙' &&
                                             t.includes('unsaved changes'));
    await touch('Page Down');
    await inEditor('level 2', (t) => t.includes('Level 2 of 90'));
    await touch('Page Up');
    await inEditor('level 1', (t) => t.includes('Level 1 of 90'));

    // Escape asks whether to save; its Y button answers.
    await touch('Escape');
    await inEditor('the question', (t) => t.includes('Save changes? (Y/N)'));
    await touch('Y');
    await inEditor('the list again', (t) => t.includes('thumbmap.map') &&
                                            t.includes('new map ...'));
    const left = await waitForFile('maps/thumbmap.map',
                                   (b) => b[cellAt(20, 20, 1)] === FLOOR, 'the tapped cell');
    if (left[cellAt(10, 8, 1)] !== FLOOR) {
        throw new Error('the save on leaving lost the stroke');
    }
    await touch('Escape');
    await session.page.waitForFunction(() => !document.getElementById('editor'),
                                       {timeout: 10000});
});

test('the keyboard control opens the text field for the editor\'s letter keys and digits',
     async () => {
    await openGame();
    await showControls();
    await editMapByTouch();
    for (let i = 0; i < LISTED_MAPS - 1; ++i) {
        await touch('Down');
    }
    await touch('Enter');
    await inEditor('thumbmap open', (t) => t.includes('Map: thumbmap'));
    await touch('Keyboard');
    if (await focusedLine() === null) {
        throw new Error('the keyboard control gives the text field no focus');
    }
    // G asks for a level: the field, kept open, takes the line; Enter goes there.
    await typeInField('g');
    await inEditor('the level prompt', (t) => /level/i.test(t) && t.includes('_'));
    await typeInField('7');
    await touch('Enter');
    await inEditor('level 7', (t) => t.includes('Level 7 of 90'));
    // Touched again, the keyboard control closes the field.
    await touch('Keyboard');
    if (await focusedLine() !== null) {
        throw new Error('the text field stays after the keyboard control closed it');
    }
    await touch('Space');
    await inEditor('a cell painted', (t) => t.includes('unsaved changes'));
    await touch('Ctrl+Z');
    await inEditor('the paint undone', (t) => !t.includes('unsaved changes'));
    await touch('Escape');
    await inEditor('the list again', (t) => t.includes('new map ...'));
    await touch('Escape');
    await session.page.waitForFunction(() => !document.getElementById('editor'),
                                       {timeout: 10000});
});

runCases({
    cases, session, options, label: 'editor phone',
    setUp: () => openSession(session, options),
    tearDown: () => closeSession(session),
});
