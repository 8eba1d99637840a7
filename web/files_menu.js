// The bar's files menu on the game's page: the player's files to download, and a map or a
// replay uploaded from his computer into the player's folder.
window.filesMenu = (() => {
    'use strict';
    const {note} = glyphcavePage;

    function refreshFiles() {
        const select = document.getElementById('files');
        select.textContent = '';
        for (const name of Module.playerFiles.list()) {
            const option = document.createElement('option');
            option.textContent = name;
            select.appendChild(option);
        }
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

    document.addEventListener('DOMContentLoaded', () => {
        document.getElementById('download').addEventListener('click', downloadChosen);
        document.getElementById('files').addEventListener('focus', refreshFiles);
        document.getElementById('upload').addEventListener('change', uploadChosen);
    });

    // refresh(): the menu lists the folder's files as they are now.
    return {refresh: refreshFiles};
})();
