// The game's page: the game on the canvas, the player's files, the map editor in a frame, and
// the page shown when the game has ended.
(() => {
    'use strict';
    const bridge = Module.glyphcave;
    const {note} = glyphcavePage;

    function gameEnded() {
        Module.playerFiles.save().finally(() => {
            document.getElementById('canvas').hidden = true;
            document.getElementById('ended').hidden = false;
            document.getElementById('again').focus();
            bridge.ended = true;
        });
    }

    function refreshFiles() {
        const select = document.getElementById('files');
        select.textContent = '';
        for (const name of Module.playerFiles.list()) {
            const option = document.createElement('option');
            option.textContent = name;
            select.appendChild(option);
        }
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
                        refreshFiles();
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

    function downloadChosen() {
        const name = document.getElementById('files').value;
        if (!name) {
            return;
        }
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([Module.playerFiles.read(name)]));
        link.download = name.substring(name.lastIndexOf('/') + 1);
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }

    const MAP_NAME_RULE = 'a map is NAME.map, NAME of letters, digits, - and _';

    // The name made a map's name: "My Cave (1).map", as a browser names a second download, is
    // My_Cave_1.map, cut to the length the game takes; '' when nothing of it is left.
    function legalMapName(name) {
        let stem = name.replace(/\.map$/i, '').replace(/[^A-Za-z0-9_-]+/g, '_')
            .replace(/^_+|_+$/g, '');
        while (stem && !Module.playerFiles.mapNameOf(`${stem}.map`)) {
            stem = stem.substring(0, stem.length - 1);
        }
        return stem ? `${stem}.map` : '';
    }

    function uploadChosen(event) {
        const file = event.target.files[0];
        event.target.value = '';
        if (!file) {
            return;
        }
        if (/\.replay$/.test(file.name)) {
            file.arrayBuffer()
                .then((buffer) => Module.playerFiles.addReplay(new Uint8Array(buffer)))
                .then(() => {
                    note(`${file.name} is replays/opened.replay: O on the title screen watches it`);
                    refreshFiles();
                });
            return;
        }
        let name = file.name;
        if (!Module.playerFiles.mapNameOf(name)) {
            const legal = legalMapName(name);
            if (!legal || !window.confirm(`"${name}" is not a map's name: ${MAP_NAME_RULE}. ` +
                                          `Keep it as ${legal}?`)) {
                note(MAP_NAME_RULE);
                return;
            }
            name = legal;
        }
        file.arrayBuffer()
            .then((buffer) => Module.playerFiles.addMap(name, new Uint8Array(buffer)))
            .then((kept) => {
                note(kept ? `${name} is in maps/: LOAD MAP plays it` : MAP_NAME_RULE);
                refreshFiles();
            });
    }

    Object.assign(Module, {
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onExit: () => gameEnded(),
        locateFile: glyphcavePage.locateBuildFile,
        postRun: [refreshFiles],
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
        document.getElementById('download').addEventListener('click', downloadChosen);
        document.getElementById('files').addEventListener('focus', refreshFiles);
        document.getElementById('upload').addEventListener('change', uploadChosen);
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
