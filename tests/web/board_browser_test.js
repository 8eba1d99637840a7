// The browser test's case for a world board that serves the page: a game sent with Y is kept and
// listed beside the canvas.
'use strict';
const fs = require('fs');
const path = require('path');

function addTests(h) {
    const {test, session, options, waitForScreen, strike, typeLine, onTitle, menuAt, highlighted,
           playerCell, exitNextToStartMap, sleep, watch, NAME_PROMPT} = h;

    // A world board of its own that serves the page, on a free port with a fresh data folder; its
    // address once it listens, and a stop that ends it by its process id.
    function startBoard() {
        const {spawn} = require('child_process');
        const os = require('os');
        const data = fs.mkdtempSync(path.join(os.tmpdir(), 'glyphcave-board-'));
        const child = spawn(path.resolve(options.board),
                            ['--port', '0', '--data', data, '--site', path.resolve(options.site),
                             '--game', path.resolve(__dirname, '../..'), '--rate', '0'],
                            {stdio: ['ignore', 'pipe', 'inherit']});
        const stop = () => {
            child.kill('SIGTERM');
            fs.rmSync(data, {recursive: true, force: true});
        };
        return new Promise((resolve, reject) => {
            let said = '';
            const timer = setTimeout(() => {
                stop();
                reject(new Error('the board did not listen'));
            }, 20000);
            child.stdout.on('data', (bytes) => {
                said += bytes;
                const listening = /listening on (http:\/\/\S+)/.exec(said);
                if (listening) {
                    clearTimeout(timer);
                    resolve({url: listening[1], stop});
                }
            });
            child.on('exit', () => reject(new Error(`the board ended: ${said}`)));
        });
    }

    function getJson(url) {
        return new Promise((resolve, reject) => {
            require('http').get(url, (response) => {
                let body = '';
                response.on('data', (bytes) => { body += bytes; });
                response.on('end', () => resolve({status: response.statusCode, body}));
            }).on('error', reject);
        });
    }

    test('a game sent with Y from the page its board serves is kept and listed beside the canvas',
         async () => {
        if (!options.board) {
            console.log('#   no --board given: the world board is not tried');
            return;
        }
        const board = await startBoard();
        const gamePage = session.page;
        try {
            session.page = await session.browser.newPage();
            await watch(session.page);
            await session.page.setViewport({width: 1024, height: 800});
            await session.page.goto(board.url + '/', {waitUntil: 'load'});
            await session.page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                               {timeout: 20000});
            // The page's own site answers as a board, so the page takes part in it.
            await session.page.waitForFunction(() => Module.glyphcave.boardAddress() !== '',
                                               {timeout: 20000});
            const file = path.join(session.profile, 'stepout.map');
            fs.writeFileSync(file, exitNextToStartMap());
            await (await session.page.$('#upload')).uploadFile(file);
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
            await sleep(300);
            await strike('Escape');
            await sleep(100);
            await strike('q');
            await waitForScreen('the name entry', (text) => text.includes(NAME_PROMPT), undefined,
                                15000);
            await typeLine('Surfer');
            await waitForScreen('the question', (text) => text.split('\n')[36].startsWith(
                'SEND THIS GAME TO THE WORLD BOARD? (Y/N)'), undefined, 10000);
            await strike('y');
            await waitForScreen('the board\'s answer', (text) => text.split('\n')[36].startsWith(
                'RANK 1 OF 1 ON THE WORLD BOARD'), undefined, 15000);
            await session.page.waitForFunction(
                () => /1\. \u25ba Surfer +died on level 2 +Score: 100/.test(
                    document.getElementById('world-board').textContent),
                {timeout: 20000});
            const listed = await getJson(board.url + '/api/boards/' + await session.page.evaluate(
                () => Array.from(FS.readFile('/player/replays/last.replay').subarray(
                    13 + FS.readFile('/player/replays/last.replay')[12],
                    45 + FS.readFile('/player/replays/last.replay')[12]))
                    .map((b) => ('0' + b.toString(16)).slice(-2)).join('')));
            if (listed.status !== 200 || !listed.body.includes(
                '{"name": "Surfer", "level": 2, "score": 100, "finished": false}')) {
                throw new Error(`the board holds ${listed.status} ${listed.body}`);
            }
        } finally {
            if (session.page !== gamePage) {
                await session.page.close();
            }
            session.page = gamePage;
            board.stop();
            // The board answers 404 for the map it does not hold yet, which the game then sends;
            // the browser reports every such answer on the console.
            session.errors = session.errors.filter((error) => !/status of 404/.test(error));
        }
    });
}

module.exports = {addTests};
