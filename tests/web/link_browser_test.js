// The browser test's part on links: a page opened with #map= plays the map and keeps it, asks
// before it replaces another of that name, refuses a damaged code; the editor's U makes a link
// the page opens.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '../..');

function codeOf(bytes) {
    return zlib.deflateRawSync(bytes, {level: 9}).toString('base64url');
}

function addTests(h) {
    const {test, session, openGame, waitForScreen, strike, typeLine, endGame, onTitle, menuAt,
           playerCell, readPlayerFile, filesKept, exitNextToStartMap, editorFrame} = h;

    // A fresh load of the page at `fragment` (a fragment alone would not load the page again).
    async function openAt(fragment) {
        await session.page.goto('about:blank');
        session.page.url();  // nothing of the old page is waited for
        await session.page.goto(session.url + fragment, {waitUntil: 'load'});
        await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                           {timeout: 20000});
    }

    async function addressFragment() {
        return session.page.evaluate(() => location.hash);
    }

    const linked = exitNextToStartMap();
    const other = exitNextToStartMap();
    for (let level = 1; level < 91; ++level) {
        other[level] = 7;  // the start two columns further right
    }

    test('a #map= link starts its map at once and keeps it; LOAD MAP lists it after a reload; ' +
         'the same link asks nothing, another map of that name asks', async () => {
        await openAt(`#map=linked:${codeOf(linked)}`);
        const {text} = await waitForScreen('the linked cave',
                                           (t) => playerCell(t) !== null && !onTitle(t));
        if (String(playerCell(text)) !== '5,5') {
            throw new Error(`the player stands at ${playerCell(text)}, not at the map's 5,5`);
        }
        if (await addressFragment() !== '') {
            throw new Error(`the address still has ${await addressFragment()}`);
        }
        await endGame('Linker');
        await filesKept();
        if (!(await readPlayerFile(session.page, 'maps/linked.map')).equals(linked)) {
            throw new Error('maps/linked.map is not the map of the link');
        }

        await openGame();
        await strike(' ');
        await waitForScreen('LOAD MAP highlighted', menuAt(1));
        await strike('Enter');
        await waitForScreen('the linked map listed', (t) => t.includes('linked  (90 levels)'));
        await typeLine('');
        await waitForScreen('the menu again', menuAt(1));

        await openAt(`#map=linked:${codeOf(linked)}`);
        await waitForScreen('the linked cave, asked nothing',
                            (t) => playerCell(t) !== null && !onTitle(t));
        await endGame('Again');

        await openAt(`#map=linked:${codeOf(other)}`);
        await waitForScreen('the question', (t) => t.includes(
            'A DIFFERENT MAP IS ALREADY CALLED linked') && t.includes('K KEEPS BOTH'));
        await strike('c');
        await waitForScreen('the menu', (t, shown) => onTitle(t));
        await filesKept();
        if (!(await readPlayerFile(session.page, 'maps/linked.map')).equals(linked)) {
            throw new Error('cancelling the question changed maps/linked.map');
        }
    });

    test('a damaged link says so on the page and keeps nothing', async () => {
        const code = codeOf(linked);
        await openAt(`#map=broken:${code.substring(0, code.length - 9)}`);
        await waitForScreen('the refusal', (t) => t.includes('THE LINK\'S MAP IS DAMAGED OR CUT SHORT'));
        await waitForScreen('the menu', (t) => onTitle(t));
        const files = await session.page.evaluate(() => Module.playerFiles.list());
        if (files.includes('maps/broken.map')) {
            throw new Error('a damaged link left maps/broken.map');
        }
    });

    test('EDIT MAP: U shows the map\'s link on the page; the link opens that map', async () => {
        await openGame();
        await strike(' ');
        await strike(' ');
        await waitForScreen('EDIT MAP highlighted', menuAt(2));
        await strike('Enter');
        await waitForScreen('the editor\'s list', (t) => t.includes('tutorial.map'), editorFrame);
        const listed = (await waitForScreen('the list', () => true, editorFrame)).text;
        const row = listed.split('\n').findIndex((line) => line.includes('tutorial.map'));
        const first = listed.split('\n').findIndex((line) => line.includes('default.map'));
        for (let i = first; i < row; ++i) {
            await strike('ArrowDown');
        }
        await strike('Enter');
        await waitForScreen('the tutorial open', (t) => t.includes('Map: tutorial'), editorFrame);
        await strike('u');
        await waitForScreen('the panel\'s word', (t) => t.includes('Link on the clipboard'),
                            editorFrame);
        const link = await session.page.evaluate(() => document.getElementById('link').value);
        const start = `${session.page.url().split('#')[0]}#map=tutorial:`;
        if (!link.startsWith(start)) {
            throw new Error(`the page shows the link ${link.substring(0, 80)}`);
        }
        const carried = zlib.inflateRawSync(Buffer.from(link.substring(start.length), 'base64url'));
        if (!carried.equals(fs.readFileSync(path.join(ROOT, 'maps/tutorial.map')))) {
            throw new Error('the link does not carry maps/tutorial.map');
        }
        console.log(`#   the link of maps/tutorial.map is ${link.length} characters`);
        await strike('Escape');
        await waitForScreen('the list again', (t) => t.includes('tutorial.map'), editorFrame);
        await strike('Escape');
        await session.page.waitForFunction(() => !document.getElementById('editor'),
                                           {timeout: 10000});
        await openAt(link.substring(link.indexOf('#')));
        await waitForScreen('the tutorial cave', (t) => playerCell(t) !== null && !onTitle(t));
        await endGame('Shared');
    });

    test('after a game the bar makes the link of its replay with its map; the link is watched to its end',
         async () => {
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
        await endGame('Runner');
        await filesKept();
        await session.page.evaluate(() => document.getElementById('run-link').click());
        await session.page.waitForFunction(
            () => document.getElementById('link').value.includes('&replay='), {timeout: 10000});
        const link = await session.page.evaluate(() => document.getElementById('link').value);
        const parts = /^(.*)#map=stepout:([A-Za-z0-9_-]+)&replay=([A-Za-z0-9_-]+)$/.exec(link);
        if (!parts || parts[1] !== session.page.url().split('#')[0]) {
            throw new Error(`the bar shows the link ${link.substring(0, 100)}`);
        }
        const map = zlib.inflateRawSync(Buffer.from(parts[2], 'base64url'));
        const replay = zlib.inflateRawSync(Buffer.from(parts[3], 'base64url'));
        if (!map.equals(await readPlayerFile(session.page, 'maps/stepout.map')) ||
            !replay.equals(await readPlayerFile(session.page, 'replays/last.replay'))) {
            throw new Error('the link does not carry the last game and its map');
        }
        await openAt(link.substring(link.indexOf('#')));
        await waitForScreen('the game watched', (t) => playerCell(t) !== null && !onTitle(t));
        // Its end as it was played: a step to level 2 for 100 points, then given up.
        await waitForScreen('the game watched to its end', (t) =>
            t.includes('LEVEL =2') && t.includes('SCORE = 100') &&
            t.includes('S: SAVE AND LEAVE   Q: GIVE UP') && !onTitle(t), undefined, 20000);
        // A key at the end (Escape before it) leaves the watching for the menu, as after a link.
        await strike('Escape');
        await waitForScreen('the menu', menuAt(1));
    });
}

module.exports = {addTests};
