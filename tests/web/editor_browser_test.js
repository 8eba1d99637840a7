// The browser test's cases for the map editor over the game: a map drawn in it, saved and played
// after a reload, the bot's plays of K, and the tab closed on unsaved edits.
'use strict';
const screen = require('./screen');

function addTests(h) {
    const {test, session, options, openGame, editorFrame, waitForScreen, strike, typeLine, withCtrl,
           picture, endGame, onTitle, menuAt, highlighted, readPlayerFile, checkSleepRoom,
           tabGoing, sleep} = h;

    test('EDIT MAP: a map drawn and saved in the editor, the title as it was, played after a ' +
         'reload', async () => {
        await strike(' ');
        await strike(' ');
        const before = (await waitForScreen('EDIT MAP highlighted', menuAt(2))).shown;
        await strike('Enter');
        const frame = editorFrame;
        await waitForScreen('the editor\'s list of maps', (t) => t.includes('default.map'), frame);
        for (let i = 0; i < 4; ++i) {
            await strike('ArrowDown');
        }
        await strike('Enter');
        await waitForScreen('the new map prompt', (t) => t.includes('Name of the new map'), frame);
        await typeLine('webmap');
        await checkSleepRoom(await frame(), 'in the editor\'s prompt');
        await waitForScreen('the new map open', (t) => t.includes('webmap') &&
                                                       !t.includes('Name of the new map'), frame);
        await strike('1');
        for (const key of [' ', 'ArrowRight', ' ', 'ArrowRight', ' ']) {
            await strike(key);
        }
        await withCtrl('s');
        const editor = await frame();
        await editor.waitForFunction(() => {
            try {
                return Module.playerFiles.read('maps/webmap.map').length > 0;
            } catch (error) {
                return false;
            }
        }, {timeout: 10000});
        const map = await readPlayerFile(editor, 'maps/webmap.map');
        if (map.length < 256 + 93184 || !map.subarray(256).some((b) => b !== 0)) {
            throw new Error(`maps/webmap.map holds ${map.length} bytes, no drawn cell`);
        }
        await strike('Escape');
        await waitForScreen('the list again', (t) => t.includes('webmap.map'), frame);
        await strike('Escape');
        await session.page.waitForFunction(() => !document.getElementById('editor'),
                                           {timeout: 10000});
        const after = await picture();
        if (screen.differingCells(before, after).length > 0) {
            throw new Error('the title screen after the editor is not the one before it');
        }
        await openGame();
        await strike(' ');
        await strike('Enter');
        await waitForScreen('the maps listed', (t) => t.includes('webmap'));
        await typeLine('webmap');
        await waitForScreen('the drawn cave', (t) => !t.includes('NO SUCH MAP') && !onTitle(t));
        await endGame('Maker');
    });

    // A fresh game page, then EDIT MAP, until the editor lists `listed`; the editor's frame.
    async function openEditor(listed) {
        await openGame();
        await strike(' ');
        await strike(' ');
        await waitForScreen('EDIT MAP highlighted', menuAt(2));
        await strike('Enter');
        await waitForScreen('the editor\'s list of maps', (t) => t.includes(listed), editorFrame);
        return editorFrame;
    }

    test('EDIT MAP: K lets the bot play the last level with its progress in the panel; Escape ' +
         'stops it', async () => {
        const frame = await openEditor('default.map');
        await strike('Enter');
        await waitForScreen('the default cave open', (t) => t.includes('Map: default'), frame);
        await strike('g');
        await typeLine('90');
        await waitForScreen('level 90', (t) => t.includes('Level 90 of 90'), frame);
        await strike('k');
        // The page is drawn and takes keys while the bot plays.
        await waitForScreen('the bot\'s progress bar',
                            (t) => t.includes(' of 200 plays, Esc stops'), frame, 30000);
        await strike('Escape');
        await waitForScreen('the bot\'s figures',
                            (t) => /Bot, (\d+ of )?200 plays: \d+% cleared/.test(t), frame, 30000);
        await strike('Escape');
        await waitForScreen('the list again', (t) => t.includes('default.map'), frame);
        await strike('Escape');
        await session.page.waitForFunction(() => !document.getElementById('editor'),
                                           {timeout: 10000});
    });

    test('closing the tab with unsaved edits asks first; if it goes, the edits are offered back',
         async () => {
        const frame = await openEditor('webmap.map');
        for (let i = 0; i < 4; ++i) {  // default, arena, stepout, tutorial, webmap
            await strike('ArrowDown');
        }
        await strike('Enter');
        await waitForScreen('webmap open', (t) => t.includes('webmap') && !t.includes('new map'),
                            frame);
        await strike('2');
        await strike(' ');
        await sleep(200);
        // Firefox driven through WebDriver BiDi closes the tab without reporting the question.
        if (options.browser !== 'firefox') {
            let asked = '';
            session.page.once('dialog', (dialog) => {
                asked = dialog.type();
                dialog.dismiss();
            });
            await session.page.close({runBeforeUnload: true});
            for (let i = 0; i < 40 && !asked; ++i) {
                await sleep(50);
            }
            if (asked !== 'beforeunload' || session.page.isClosed()) {
                throw new Error(
                    `closing the tab asked ${JSON.stringify(asked)}, not whether to leave`);
            }
        }
        await tabGoing();
        await openGame();
        await strike(' ');
        await strike(' ');
        await strike('Enter');
        await waitForScreen('the editor\'s list of maps', (t) => t.includes('webmap.map'), frame);
        for (let i = 0; i < 4; ++i) {  // default, arena, stepout, tutorial, webmap
            await strike('ArrowDown');
        }
        await strike('Enter');
        await waitForScreen('the offer to restore', (t) => t.includes('Restore them? (Y/N)'),
                            frame);
        // Away from the editor: the reload asks too, and is let go.
        const leave = (dialog) => dialog.accept();
        session.page.on('dialog', leave);
        await openGame();
        session.page.off('dialog', leave);
    });

    return {openEditor};
}

module.exports = {addTests};
