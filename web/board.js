// The world board beside the game: which board the page takes part in, and the ten best of the
// map last played, the player's own runs marked. The address is the player's setting (given once
// as ?board=ADDRESS, kept in the browser; ?board= alone forgets it) or else the page's own site
// when a board serves the page. Without either the page asks nothing of anyone.
(() => {
    'use strict';
    const SETTING = 'glyphcave-board';
    const OWN_SITE = 'glyphcave-board-own-site';
    const REFRESH_MS = 5000;
    let address = '';

    function chosenAddress() {
        const asked = /[?&]board=([^&]*)/.exec(location.search);
        try {
            if (asked) {
                const given = decodeURIComponent(asked[1]).replace(/\/+$/, '');
                if (/^https?:\/\/[^\s]+$/.test(given)) {
                    localStorage.setItem(SETTING, given);
                } else {
                    localStorage.removeItem(SETTING);
                }
            }
            return localStorage.getItem(SETTING) || '';
        } catch (error) {
            return '';
        }
    }

    function hex(bytes) {
        return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
    }

    // A file of the player's folder, or null.
    function readFile(name) {
        try {
            return Module.playerFiles.read(name);
        } catch (error) {
            return null;
        }
    }

    // The SHA-256 of the map of the last game, from its replay ("GCREPLAY", versions, the map's
    // path, then its SHA-256), or of the default map before any game.
    function mapOfLastGame() {
        const replay = readFile('replays/last.replay');
        if (replay && replay.length > 13 && replay.length >= 13 + replay[12] + 32) {
            const at = 13 + replay[12];
            return Promise.resolve(hex(replay.subarray(at, at + 32)));
        }
        const map = readFile('data/default.map');
        if (!map || !window.crypto || !crypto.subtle) {
            return Promise.resolve('');
        }
        return crypto.subtle.digest('SHA-256', map.subarray(0, 93440))
            .then((digest) => hex(new Uint8Array(digest)));
    }

    // The runs this player had kept on a board: "score,level,finished,name" lines, the name in
    // the game's own code page, which the board sends as the characters its glyphs show.
    function ownRuns() {
        const sent = readFile('replays/sent.txt');
        return sent ? Array.from(sent, (byte) => String.fromCharCode(byte)).join('') : '';
    }

    function show(entries, said) {
        const panel = document.getElementById('world-board');
        const list = document.getElementById('world-board-entries');
        panel.hidden = false;
        list.textContent = '';
        document.getElementById('world-board-said').textContent = said;
        const own = ownRuns().split('\n');
        entries.forEach((entry, rank) => {
            const item = document.createElement('li');
            const line = `${entry.score},${entry.level},${entry.finished ? 1 : 0},`;
            // A name of plain letters reads the same in both; others go unmarked.
            const mine = own.indexOf(line + entry.name) >= 0;
            item.className = mine ? 'own' : '';
            item.textContent = `${rank + 1}. ${mine ? '\u25ba ' : ''}${entry.name}  ` +
                `${entry.finished ? 'Finished' : `died on level ${entry.level}`}  Score: ` +
                `${entry.score}`;
            list.appendChild(item);
        });
    }

    function refresh() {
        if (!address || !Module.playerFiles) {
            return;
        }
        mapOfLastGame().then((map) => {
            if (!map) {
                return null;
            }
            return fetch(`${address}/api/boards/${map}?limit=10`, {mode: 'cors'});
        }).then((response) => {
            if (!response) {
                return undefined;
            }
            if (response.status === 404) {
                show([], 'The world board does not hold this map yet.');
                return undefined;
            }
            return response.json().then((board) => {
                if (!board || !Array.isArray(board.entries)) {
                    return;
                }
                show(board.entries, board.entries.length ? ''
                    : 'Nobody has sent a game of this map yet.');
            });
        }).catch(() => show([], 'The world board could not be reached.'));
    }

    // A board that serves the page says so in the page's own answer (a Server-Timing entry, the
    // one header of its own page a page may read), so that no other site is asked anything. The
    // page kept for offline play comes without it, so once seen it is remembered.
    function servedByBoard() {
        let seen = false;
        try {
            const navigation = performance.getEntriesByType('navigation')[0];
            seen = !!navigation && (navigation.serverTiming || [])
                .some((entry) => entry.name === 'glyphcave-board');
            if (seen) {
                localStorage.setItem(OWN_SITE, '1');
            }
            return seen || localStorage.getItem(OWN_SITE) === '1';
        } catch (error) {
            return seen;
        }
    }

    address = chosenAddress();
    if (!address && servedByBoard()) {
        address = location.origin;
    }
    Module.glyphcave.boardAddress = () => address;
    Module.postRun = (Module.postRun || []).concat([refresh]);
    setInterval(() => {
        if (document.visibilityState !== 'hidden') {
            refresh();
        }
    }, REFRESH_MS);
})();
