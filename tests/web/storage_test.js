// The browser test's cases for the player's files in the browser's storage: two tabs at once,
// a write the browser refuses, storage refused outright, and the editor's page reloaded.
'use strict';

module.exports = function addStorageTests(t) {
    const {test, session, fs, path, strike, typeLine, waitForScreen, endGame, openGame, onTitle, playerCell,
           exitNextToStartMap, editorFrame, openEditor, sleep, watch} = t;

    // A second page of the same browser on the game, its first picture drawn.
    async function newGamePage() {
        const page = await session.browser.newPage();
        await watch(page);
        await page.setViewport({width: 1024, height: 800});
        await page.goto(session.url, {waitUntil: 'load'});
        await page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                   {timeout: 20000});
        return page;
    }

    // Runs `steps` with the keys going to `page`, in front.
    async function onPage(page, steps) {
        const before = session.page;
        session.page = page;
        try {
            await page.bringToFront();
            await page.focus('#canvas');
            return await steps();
        } finally {
            session.page = before;
        }
    }

    const addMap = (page, name) => page.evaluate(
        (file, bytes) => Module.playerFiles.addMap(file, new Uint8Array(bytes)), name,
        Array.from(exitNextToStartMap()));

    // LOAD MAP `name`, one step to level 2 for 100 points, and the game given up as `player`.
    async function playOneLevel(name, player) {
        await waitForScreen('the title', (text) => onTitle(text));
        await strike(' ');
        await strike('Enter');
        await waitForScreen('the maps listed', (text) => text.includes(name));
        await typeLine(name);
        await waitForScreen('the cave', (text) => playerCell(text) !== null && !onTitle(text));
        await strike('ArrowRight');
        await sleep(200);
        return endGame(player);
    }

    test('two tabs at once keep every map and board result of both; a third tab finds them all',
         async () => {
        // A board with room for both results.
        await openGame();
        await session.page.evaluate(() => {
            if (Module.playerFiles.list().includes('data/score.brd')) {
                FS.unlink('/player/data/score.brd');
            }
            return Module.playerFiles.save();
        });
        await openGame();
        const first = session.page;
        const second = await newGamePage();
        const third = [];
        try {
            if (!await addMap(second, 'tabtwo.map')) {
                throw new Error('the second tab did not keep its map');
            }
            await onPage(first, async () => {
                for (const name of ['tabone.map', 'tabkept.map']) {
                    if (!await addMap(first, name)) {
                        throw new Error(`the first tab did not keep ${name}`);
                    }
                }
                await playOneLevel('tabone', 'Alpha');
                await first.evaluate(() => Module.playerFiles.save());
            });
            await onPage(second, async () => {
                const {text} = await playOneLevel('tabtwo', 'Bravo');
                if (!text.includes('Alpha') || !text.includes('Bravo')) {
                    throw new Error(`the second tab's board lost the first's result:\n${text}`);
                }
                await second.evaluate(() => Module.playerFiles.save());
            });
            // Both tabs hidden and shown again, as a player going from one to the other.
            await first.bringToFront();
            await second.bringToFront();
            await sleep(300);
            third.push(await newGamePage());
            const kept = await third[0].evaluate(() => Module.playerFiles.list());
            for (const name of ['maps/tabone.map', 'maps/tabkept.map', 'maps/tabtwo.map']) {
                if (!kept.includes(name)) {
                    throw new Error(`a third tab finds ${kept.join(', ')}, not ${name}`);
                }
            }
            const board = (await third[0].evaluate(
                () => new TextDecoder('latin1').decode(Module.playerFiles.read('data/score.brd'))));
            if (!board.includes('"Alpha"') || !board.includes('"Bravo"')) {
                throw new Error(`a third tab finds the board ${JSON.stringify(board)}`);
            }
        } finally {
            await second.close();
            for (const page of third) {
                await page.close();
            }
            await first.bringToFront();
        }
    });

    test('a write the browser refuses is told on the page and the next write is kept',
         async () => {
        await openGame();
        // The next write is cut off as a full disk cuts it: the browser aborts its transaction.
        await session.page.evaluate(() => {
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function() {
                IDBObjectStore.prototype.put = put;
                const request = put.apply(this, arguments);
                this.transaction.abort();
                return request;
            };
        });
        const within = (page, name) => page.evaluate((file, bytes) => Promise.race([
            Module.playerFiles.addMap(file, new Uint8Array(bytes)),
            new Promise((resolve) => setTimeout(() => resolve('no answer'), 5000))]),
            name, Array.from(exitNextToStartMap()));
        const refused = await within(session.page, 'fullup.map');
        const note = await session.page.evaluate(() => document.getElementById('note').textContent);
        if (refused !== false || !note.includes('did not keep maps/fullup.map')) {
            throw new Error(`a refused write ended ${JSON.stringify(refused)}, the page says ` +
                            JSON.stringify(note));
        }
        const kept = await within(session.page, 'afterfull.map');
        if (kept !== true) {
            throw new Error(`the write after a refused one ended ${JSON.stringify(kept)}`);
        }
        const frame = await openEditor('afterfull.map');
        await strike('Escape');
        await session.page.waitForFunction(() => !document.getElementById('editor'),
                                           {timeout: 10000});
        if (!frame) {
            throw new Error('EDIT MAP did not open');
        }
    });

    test('a browser that keeps no files says so on the page, and the game plays', async () => {
        const page = await session.browser.newPage();
        await watch(page);
        try {
            await page.evaluateOnNewDocument(() => {
                Object.defineProperty(window, 'indexedDB', {configurable: true, get() {
                    return {open() {
                        throw new DOMException('storage is off in this window', 'SecurityError');
                    }};
                }});
            });
            await page.goto(session.url, {waitUntil: 'load'});
            await page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                       {timeout: 20000});
            const note = await page.evaluate(() => document.getElementById('note').textContent);
            if (!note.includes('keeps no files') || !note.includes('SecurityError')) {
                throw new Error(`with storage refused the page says ${JSON.stringify(note)}`);
            }
            await onPage(page, () => waitForScreen('the title', (text) => onTitle(text)));
        } finally {
            await page.close();
            await session.page.bringToFront();
        }
    });

    test('reloading the page over the editor with unsaved changes keeps them', async () => {
        const frame = await openEditor('default.map');
        for (let i = 0; i < 12; ++i) {
            await strike('ArrowDown');
        }
        await strike('Enter');
        await waitForScreen('the new map prompt', (text) => text.includes('Name of the new map'),
                            frame);
        await typeLine('reloaded');
        await waitForScreen('the new map open', (text) => text.includes('reloaded') &&
                                                        !text.includes('Name of the new map'),
                            frame);
        await strike('2');
        await strike(' ');
        await sleep(200);
        const leave = (dialog) => dialog.accept();
        session.page.on('dialog', leave);
        try {
            await openGame();
        } finally {
            session.page.off('dialog', leave);
        }
        const waiting = await session.page.evaluate(() => {
            try {
                return Module.playerFiles.read('maps/reloaded.map.recovered').length;
            } catch (error) {
                return 0;
            }
        });
        if (!waiting) {
            throw new Error('no recovery file after the reload');
        }
    });

    test('an upload named as a browser names a second download is kept under the name made ' +
         'legal, once the player agrees', async () => {
        await openGame();
        const file = path.join(session.profile, 'My Cave (1).map');
        fs.writeFileSync(file, exitNextToStartMap());
        let asked = '';
        const agree = (dialog) => {
            asked = dialog.message();
            dialog.accept();
        };
        session.page.on('dialog', agree);
        try {
            await (await session.page.$('#upload')).uploadFile(file);
            await session.page.waitForFunction(
                () => Module.playerFiles.list().includes('maps/My_Cave_1.map'), {timeout: 5000});
        } finally {
            session.page.off('dialog', agree);
        }
        if (!asked.includes('Keep it as My_Cave_1.map?')) {
            throw new Error(`the page asked ${JSON.stringify(asked)}`);
        }
    });
};
