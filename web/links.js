// Links that open a map or a replay. A page opened with #map=... or #replay=... hands its
// address to the game (--open, as on the desktop), and the address loses the fragment at once,
// so that a reload asks nothing again. A link the editor makes is shown in the bar as well, for
// browsers that keep the clipboard to themselves, and so is the link of the last game, which the
// bar's button makes.
(() => {
    'use strict';
    if (/^#(map|replay)=/.test(location.hash)) {
        Module.arguments = ['--open', location.href];
        history.replaceState(null, '', location.pathname + location.search);
    }

    function showLink(link) {
        const field = document.getElementById('link');
        if (!field) {
            return;
        }
        field.value = link;
        field.hidden = false;
        field.title = `${link.length} characters: the link opens the map on any copy of this page`;
    }
    Module.glyphcave.showLink = showLink;

    function base64Url(bytes) {
        let text = '';
        for (let at = 0; at < bytes.length; at += 8192) {
            text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
        }
        return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }

    function codeOf(bytes) {
        const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
        return new Response(stream).arrayBuffer()
            .then((packed) => base64Url(new Uint8Array(packed)));
    }

    // The map a replay was played on, as its file names it: "maps/NAME.map" or the game's own
    // cave, which a link carries as "default".
    function replayMapPath(replay) {
        const magic = String.fromCharCode.apply(null, replay.subarray(0, 8));
        if (magic !== 'GCREPLAY' || replay.length < 13) {
            return '';
        }
        return String.fromCharCode.apply(null, replay.subarray(13, 13 + replay[12]));
    }

    // The link of the last game that ended here, with its map, so that it plays back anywhere.
    function lastRunLink() {
        const files = Module.playerFiles;
        let replay;
        try {
            replay = files.read('replays/last.replay');
        } catch (error) {
            return Promise.reject(new Error('no game has ended here yet'));
        }
        const mapPath = replayMapPath(replay);
        const name = mapPath === 'data/default.map' ? 'default'
            : /^maps\/[^/]*$/.test(mapPath) && files.mapNameOf(mapPath.substring(5));
        if (!name) {
            return Promise.reject(new Error('the last game\'s map has a name no link takes'));
        }
        let map;
        try {
            map = files.read(mapPath);
        } catch (error) {
            return Promise.reject(new Error(`${mapPath}, the last game's map, is not here`));
        }
        return Promise.all([codeOf(map), codeOf(replay)]).then(([mapCode, replayCode]) =>
            `${location.href.split('#')[0]}#map=${name}:${mapCode}&replay=${replayCode}`);
    }

    // The editor's frame tells its links; a page of another origin has no say here.
    window.addEventListener('message', (event) => {
        const frame = document.getElementById('editor');
        if (!frame || event.source !== frame.contentWindow || !event.data ||
            typeof event.data.glyphcaveLink !== 'string') {
            return;
        }
        showLink(event.data.glyphcaveLink);
    });
    document.addEventListener('DOMContentLoaded', () => {
        const field = document.getElementById('link');
        field.addEventListener('focus', () => field.select());
        document.getElementById('run-link').addEventListener('click', (event) => {
            event.target.blur();
            lastRunLink().then((link) => {
                showLink(link);
                navigator.clipboard.writeText(link).catch(() => {});
            }, (error) => {
                glyphcavePage.note(error.message);
            }).finally(() => document.getElementById('canvas').focus());
        });
    });
})();
