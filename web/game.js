// The game's page: the game on the canvas, the map editor in a frame over it, the bar's menu,
// and the page shown when the game has ended.
(() => {
    'use strict';
    const bridge = Module.glyphcave;

    function gameEnded() {
        Module.playerFiles.save().finally(() => {
            document.getElementById('canvas').hidden = true;
            document.getElementById('ended').hidden = false;
            document.getElementById('again').focus();
            bridge.ended = true;
        });
    }

    // EDIT MAP: the editor is its own program, so it runs as its own page over the game's
    // canvas, on the same files (saved before it starts, read back after it ends). The game
    // waits meanwhile.
    function runProgram(path) {
        if (path !== 'map_edit.exe') {
            return Promise.resolve(-1);
        }
        return Module.playerFiles.save().then(() => {
            Module.playerFiles.lent = true;
            return new Promise((resolve) => {
                const frame = document.createElement('iframe');
                frame.id = 'editor';
                frame.title = 'Map editor';
                frame.allow = 'clipboard-write';
                const ended = (event) => {
                    if (event.source !== frame.contentWindow || !event.data ||
                        !('glyphcaveEditorEnded' in event.data)) {
                        return;
                    }
                    window.removeEventListener('message', ended);
                    frame.remove();
                    document.body.classList.remove('editing');
                    Module.playerFiles.load().then(() => {
                        Module.playerFiles.lent = false;
                        filesMenu.refresh();
                        window.focus();
                        document.getElementById('canvas').focus();
                        resolve(event.data.glyphcaveEditorEnded | 0);
                    });
                };
                window.addEventListener('message', ended);
                frame.addEventListener('load', () => frame.contentWindow.focus());
                frame.src = `editor.html${glyphcavePage.buildVersion()}`;
                document.body.classList.add('editing');
                document.getElementById('stage').appendChild(frame);
            });
        });
    }

    Object.assign(Module, {
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onExit: () => gameEnded(),
        locateFile: glyphcavePage.locateBuildFile,
        postRun: [filesMenu.refresh],
    });
    Object.assign(bridge, {
        role: 'game',
        runProgram,
        // ?timing writes the game's timing log to timing.trace in the player's folder.
        environment: /[?&]timing\b/.test(location.search)
            ? {GLYPHCAVE_TIMING_TRACE: 'timing.trace'} : {},
    });

    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') {
            Module.playerFiles.save();
        }
    });
    document.addEventListener('DOMContentLoaded', () => {
        document.getElementById('full').addEventListener('click', (event) => {
            event.target.blur();
            glyphcavePage.toggleFullScreen();
        });
        document.getElementById('again').addEventListener('click', () => location.reload());
        const items = document.getElementById('items');
        const menu = document.getElementById('menu');
        menu.addEventListener('click', () => {
            const open = items.classList.toggle('open');
            menu.setAttribute('aria-expanded', String(open));
        });
        // A choice made in the folded menu closes it.
        items.addEventListener('click', (event) => {
            if (event.target.tagName === 'BUTTON') {
                items.classList.remove('open');
                menu.setAttribute('aria-expanded', 'false');
            }
        });
        if (window.matchMedia && matchMedia('(pointer: coarse)').matches) {
            document.body.classList.add('touchable');
        }
        window.addEventListener('pointerdown', (event) => {
            if (event.pointerType === 'touch') {
                document.body.classList.add('touchable');
            }
        }, true);
        document.getElementById('canvas').focus();
    });

    // Installed or not, the page starts with no network once a service worker has its build;
    // some browsers wipe a site's storage after days without a visit unless it asked to keep it.
    window.addEventListener('load', () => {
        if (navigator.serviceWorker && glyphcavePage.buildVersion() &&
            /^https?:$/.test(location.protocol)) {
            navigator.serviceWorker.register('sw.js').catch((error) => {
                console.warn(`glyphcave: the page cannot work offline: ${error}`);
            });
        }
        if (navigator.storage && navigator.storage.persist) {
            navigator.storage.persist().catch(() => {});
        }
    });
})();
