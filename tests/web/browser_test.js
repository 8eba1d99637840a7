// The browser test: the browser build of the game and the editor driven in a headless browser
// with real key presses, read back from the canvas cell by cell.
//   node browser_test.js --site build/web/site --reference FOLDER [--browser chromium|firefox]
//                        [--board glyphcave-board]
// FOLDER holds what web_reference drew with the desktop game's code. Prints one line per test
// and "N passed, N failed"; the exit status is 1 when a test failed.
'use strict';
const fs = require('fs');
const path = require('path');
const {launch, serve, freshProfile, canvasPicture, waitForCanvas} = require('./browser');
const screen = require('./screen');
const {countOnPage} = require('./page_counters');
const {readOptions, caseList, runCases} = require('./test_runner');

const options = readOptions({browser: 'chromium',
                             randomSeconds: Number(process.env.GLYPHCAVE_RANDOM_SECONDS || 60)});
const font = screen.loadFont(options.reference);
const MENU_FIRST_ROW = 23;
const MENU_COLUMN = 5;
const RED = 0xff0000;
const NAME_PROMPT = 'PLEASE ENTER YOUR NAME?';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One browser on one kept profile, its game page and every error any page of it reported.
const session = {browser: null, page: null, profile: freshProfile(), url: '', errors: []};

// Keeps the errors of `page` and counts its paints (page_counters.js), from its next navigation.
async function watch(page) {
    page.on('pageerror', (error) => session.errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error' || /Aborted|RuntimeError|exception/i.test(message.text())) {
            session.errors.push(`console: ${message.text()}`);
        }
    });
    await countOnPage(page);
}

async function openBrowser() {
    session.browser = await launch(options.browser, session.profile);
    session.page = (await session.browser.pages())[0] || await session.browser.newPage();
    await watch(session.page);
    await session.page.setViewport({width: 1024, height: 800});
    await openGame();
}

// Navigates (or reloads) and waits for the game's first picture.
async function openGame() {
    await session.page.goto(session.url, {waitUntil: 'load'});
    await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                       {timeout: 20000});
}

async function closeBrowser() {
    if (session.browser) {
        await session.browser.close();
        session.browser = null;
    }
}

// The editor's frame while EDIT MAP runs, or null.
async function editorFrame() {
    const handle = await session.page.$('#editor');
    return handle ? handle.contentFrame() : null;
}

async function picture(target = session.page) {
    return canvasPicture(target);
}

// Waits until the canvas shows what `test(text, picture)` wants; the text is the whole grid.
function waitForScreen(what, test, target = () => session.page, timeout = 10000) {
    return waitForCanvas(font, what, test, target, timeout);
}

// A key struck as a player strikes it: held a little, since the game acts on the release.
async function strike(key, hold = 60) {
    await session.page.keyboard.down(key);
    await sleep(hold);
    await session.page.keyboard.up(key);
    await sleep(40);
}

async function typeLine(text) {
    for (const character of text) {
        await session.page.keyboard.press(character, {delay: 30});
        await sleep(30);
    }
    await strike('Enter');
}

async function withCtrl(key) {
    await session.page.keyboard.down('Control');
    await strike(key);
    await session.page.keyboard.up('Control');
    await sleep(40);
}

function highlighted(shown) {
    const rows = [];
    for (let k = 0; k < 4; ++k) {
        const cell = screen.readCell(font, shown, MENU_FIRST_ROW + 2 * k, MENU_COLUMN + 1);
        if (cell.background === RED) {
            rows.push(k);
        }
    }
    return rows;
}

const onTitle = (text) => text.includes('_____SCORE BOARD_____');
const menuAt = (k) => (text, shown) => onTitle(text) && highlighted(shown).join() === String(k);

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

// Escape and Q give a game up; the name typed goes on the board; the title comes back.
async function endGame(name) {
    await strike('Escape');
    await sleep(100);
    await strike('q');
    await waitForScreen('the name entry', (text) => text.includes(NAME_PROMPT), undefined, 15000);
    await typeLine(name);
    return waitForScreen('the title after the game',
                         (text, shown) => onTitle(text) && highlighted(shown).length === 1,
                         undefined, 10000);
}

// Until the browser has the files in IndexedDB: the next save ends after any running one.
async function filesKept() {
    await session.page.evaluate(() => Module.playerFiles.save());
}

function readPlayerFile(target, name) {
    return target.evaluate((file) => Array.from(Module.playerFiles.read(file)), name)
        .then((bytes) => Buffer.from(bytes));
}

// The deepest wait so far must leave Asyncify's saved stack more than half free.
async function checkSleepRoom(target, what) {
    const {deepest, room} = await target.evaluate(
        () => ({deepest: pageCounters.deepestSleep, room: pageCounters.sleepRoom}));
    console.log(`#   the deepest wait ${what} saved ${deepest} of ${room} bytes of stack`);
    if (!(deepest > 0) || deepest * 2 > room) {
        throw new Error(`the wait ${what} saved ${deepest} bytes, too near the ${room} there are`);
    }
}

// The page's part of a closing tab, the page left alive after it: what the browser then keeps
// of the storage's last writes is up to its shutdown, which a test cannot hold still.
async function tabGoing() {
    await session.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
    await sleep(500);
}

// Closes the game's tab as a player does, its unload handlers run.
async function closeTab() {
    await session.page.close({runBeforeUnload: true});
    for (let i = 0; i < 200 && !session.page.isClosed(); ++i) {
        await sleep(50);
    }
}

const {cases, test} = caseList();

test('the title screen is the desktop page of the same data, cell for cell', async () => {
    const reference = {data: fs.readFileSync(path.join(options.reference, 'title.rgb')),
                       channels: 3};
    const {shown} = await waitForScreen('the title', menuAt(0));
    const cells = screen.differingCells(shown, reference);
    if (cells.length > 0) {
        throw new Error(`${cells.length} cells differ, the first at row ${cells[0][0]}, column ` +
                        `${cells[0][1]}:\n${screen.pageText(font, shown)}`);
    }
    if (!screen.sameBottomRows(shown, reference)) {
        throw new Error('the 8 pixel rows below the grid differ');
    }
    const text = fs.readFileSync(path.join(options.reference, 'title.txt'), 'utf8');
    if (screen.pageText(font, shown) !== text) {
        throw new Error('the canvas reads back as other text than the desktop page');
    }
});

test('Space moves the highlight through the four items and round again', async () => {
    for (const k of [1, 2, 3, 0]) {
        await strike(' ');
        await waitForScreen(`item ${k} highlighted`, menuAt(k));
    }
});

test('the keys of the game and the editor never reach the browser; its own keys do', async () => {
    await session.page.evaluate(() => {
        window.keysSeen = [];
        window.addEventListener('keydown', (event) => {
            window.keysSeen.push([event.key, event.ctrlKey, event.defaultPrevented]);
        });
    });
    for (const key of [' ', 'Enter', 'ArrowDown', 'ArrowUp', 'Tab', 'Backspace', 'F1', 'PageDown']) {
        await session.page.keyboard.press(key);
    }
    await withCtrl('s');
    await withCtrl('z');
    await session.page.keyboard.press('F12');
    const seen = await session.page.evaluate(() => window.keysSeen);
    const wrong = seen.filter(([key, ctrl, prevented]) => prevented === (key === 'F12'));
    if (seen.length < 11 || wrong.length) {
        throw new Error(`keys and whether the page kept them: ${JSON.stringify(seen)}`);
    }
    await openGame();  // the presses above moved the menu
});

test('PLAY MAP: arrow steps move the player; Escape ends the game in the name entry', async () => {
    await strike('Enter');
    const {text} = await waitForScreen('the cave', (t) => playerCell(t) !== null);
    const start = playerCell(text);
    let moved = false;
    for (const key of ['ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp', 'ArrowRight']) {
        await strike(key);
        await sleep(80);
        const now = playerCell(screen.pageText(font, await picture()));
        moved = moved || (now !== null && now.join() !== start.join());
    }
    if (!moved) {
        throw new Error(`no arrow moved the player from row ${start[0]}, column ${start[1]}`);
    }
    await endGame('Nobody');
});

// A cave whose every level has its exit right of the start: one step scores 100 points.
function exitNextToStartMap() {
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
        map[256 + (5 * 32 + 6) * LEVELS + level] = 24;
    }
    return map;
}

test('a map uploaded from the page plays from LOAD MAP; the result goes on the board and into ' +
     'data/score.brd', async () => {
    const file = path.join(session.profile, 'stepout.map');
    fs.writeFileSync(file, exitNextToStartMap());
    const input = await session.page.$('#upload');
    await input.uploadFile(file);
    await session.page.waitForFunction(
        () => Module.playerFiles.list().includes('maps/stepout.map'), {timeout: 5000});
    await session.page.focus('#canvas');
    await strike(' ');
    await waitForScreen('LOAD MAP highlighted', menuAt(1));
    await strike('Enter');
    await waitForScreen('the maps listed', (t) => t.includes('stepout'));
    await typeLine('stepout');
    await waitForScreen('the cave', (t) => playerCell(t) !== null && !onTitle(t));
    await strike('ArrowRight');
    const {text} = await endGame('Webster');
    if (!text.includes('Webster died on level 2') || !text.includes('Score: 100')) {
        throw new Error(`the board does not show the game:\n${text}`);
    }
    await checkSleepRoom(session.page, 'in the name entry after a game from the menu');
    await filesKept();
    const board = (await readPlayerFile(session.page, 'data/score.brd')).toString('latin1');
    if (!board.startsWith('100,"Webster",0,2\r\n')) {
        throw new Error(`data/score.brd holds ${JSON.stringify(board)}`);
    }
});

test('the last game\'s replay is in the bar\'s files; uploaded again, O on the title watches it',
     async () => {
    await session.page.waitForFunction(
        () => Module.playerFiles.list().includes('replays/last.replay'), {timeout: 5000});
    const bytes = await readPlayerFile(session.page, 'replays/last.replay');
    if (bytes.subarray(0, 8).toString('latin1') !== 'GCREPLAY') {
        throw new Error(`replays/last.replay starts ${JSON.stringify(bytes.subarray(0, 8))}`);
    }
    const file = path.join(session.profile, 'game.replay');
    fs.writeFileSync(file, bytes);
    const input = await session.page.$('#upload');
    await input.uploadFile(file);
    await session.page.waitForFunction(
        () => document.getElementById('note').textContent.includes('replays/opened.replay'),
        {timeout: 5000});
    await session.page.focus('#canvas');
    await strike('o');
    await waitForScreen('the game watched', (t) => playerCell(t) !== null && !onTitle(t));
    await strike('Escape');
    await waitForScreen('the title after watching', menuAt(1));
});

test('a tab going away in play keeps the game: LOAD MAP offers to go on with it', async () => {
    await session.page.evaluate((bytes) => Module.playerFiles.addMap('stepout.map',
                                                                      new Uint8Array(bytes)),
                                Array.from(exitNextToStartMap()));
    await openGame();
    await strike(' ');
    await strike('Enter');
    await waitForScreen('the maps listed', (t) => t.includes('stepout'));
    await typeLine('stepout');
    await waitForScreen('the cave', (t) => playerCell(t) !== null && !onTitle(t));
    await strike('ArrowRight');
    await sleep(300);
    await tabGoing();
    await openGame();
    await strike(' ');
    await strike('Enter');
    await waitForScreen('the maps listed', (t) => t.includes('stepout'));
    await typeLine('stepout');
    await waitForScreen('the offer to go on',
                        (t) => t.includes('CONTINUE YOUR GAME ON LEVEL 2 WITH 100 POINTS? (Y/N)'));
    await strike('y');
    await waitForScreen('the cave', (t) => playerCell(t) !== null && !onTitle(t));
    await endGame('Again');
});

test('the board is still there after a reload and after a browser restart', async () => {
    await openGame();
    await waitForScreen('the board after a reload', (t) => onTitle(t) && t.includes('Webster'));
    await closeBrowser();
    await openBrowser();
    await waitForScreen('the board after a restart', (t) => onTitle(t) && t.includes('Webster'));
});

test('LOAD MAP plays tutorial; a name that names no map goes back to the menu', async () => {
    await strike(' ');
    await waitForScreen('LOAD MAP highlighted', menuAt(1));
    await strike('Enter');
    await waitForScreen('the maps listed', (t) => t.includes('tutorial'));
    await typeLine('tutorial');
    await waitForScreen('the tutorial cave', (t) => playerCell(t) !== null && !onTitle(t));
    await endGame('Tutor');
    await strike('Enter');  // the menu keeps LOAD MAP highlighted
    await waitForScreen('the maps listed', (t) => t.includes('tutorial'));
    await typeLine('nosuchmapatall');
    await waitForScreen('NO SUCH MAP', (t) => t.includes('NO SUCH MAP'));
    await waitForScreen('the menu again', (t, shown) => onTitle(t) && highlighted(shown).length);
    await openGame();
});

const {openEditor} = require('./editor_browser_test').addTests({
    test, session, options, openGame, editorFrame, waitForScreen, strike, typeLine, withCtrl,
    picture, endGame, onTitle, menuAt, highlighted, readPlayerFile, checkSleepRoom, tabGoing,
    sleep});

require('./storage_test')({test, session, fs, path, strike, typeLine, waitForScreen, endGame,
                           openGame, onTitle, playerCell, exitNextToStartMap, editorFrame,
                           openEditor, sleep, watch});

test('QUIT ends the game with a page that says so; Play again starts it anew', async () => {
    await openGame();
    for (const k of [1, 2, 3]) {
        await strike(' ');
        await waitForScreen(`item ${k} highlighted`, menuAt(k));
    }
    await strike('Enter');
    await session.page.waitForFunction(() => Module.glyphcave.ended === true, {timeout: 10000});
    const page = await session.page.evaluate(() => ({
        canvasHidden: document.getElementById('canvas').hidden,
        text: document.getElementById('ended').innerText,
    }));
    if (!page.canvasHidden || !page.text.includes('Glyph Cave has ended')) {
        throw new Error(`after QUIT the page shows ${JSON.stringify(page)}`);
    }
    await Promise.all([session.page.waitForNavigation(), session.page.click('#again')]);
    await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                       {timeout: 20000});
    await waitForScreen('the title again', menuAt(0));
});

require('./link_browser_test').addTests({
    test, session, openGame, waitForScreen, strike, typeLine, endGame, onTitle, menuAt, playerCell,
    readPlayerFile, filesKept, exitNextToStartMap, editorFrame});

require('./board_browser_test').addTests({
    test, session, options, waitForScreen, strike, typeLine, onTitle, menuAt, highlighted,
    playerCell, exitNextToStartMap, sleep, watch, NAME_PROMPT});

// Keys of the game and the editor, and some the page leaves alone.
const RANDOM_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', ' ',
                     'Enter', 'Escape', 'p', 'a', 'n', 'y', 's', 'q', '1', '2',
                     'Tab', 'Backspace', 'F1', 'PageDown', 'v', 'o', 'g'];

test(`${options.randomSeconds} s of random keys end in no page error`, async () => {
    let seed = 12345;
    const random = (n) => {
        seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
        return (seed >>> 8) % n;
    };
    const end = Date.now() + options.randomSeconds * 1000;
    let ends = 0;
    while (Date.now() < end) {
        if (await session.page.evaluate(() => !!Module.glyphcave.ended)) {
            ++ends;
            await openGame();  // QUIT's page: start again
        }
        const key = RANDOM_KEYS[random(RANDOM_KEYS.length)];
        if (random(10) === 0) {
            await withCtrl(['z', 'y', 'c', 'v'][random(4)]);
        } else {
            await strike(key, 10 + random(120));
        }
        if (session.errors.length) {
            break;
        }
    }
    if (session.errors.length) {
        throw new Error(session.errors.join('\n'));
    }
    console.log(`#   the game ended ${ends} times and started again`);
});

let server = null;
runCases({
    cases, session, options,
    setUp: async () => {
        server = await serve(path.resolve(options.site));
        session.url = server.url;
        await openBrowser();
    },
    beforeEach: async () => {
        if (!session.browser) {
            await openBrowser();
        }
    },
    afterFailure: async () => {
        try {
            await openGame();
        } catch (ignored) {
            await closeBrowser();
        }
    },
    tearDown: async () => {
        await closeBrowser();
        if (server) {
            server.stop();
        }
    },
});
