// The page's scripts that work without a game: the backup's tar files, the shipped files put in
// the player's folder, and the service worker of a built site run against a stand-in for the
// browser's caches and network.
//   node --test tests/web/page_scripts_test.js   (GLYPHCAVE_SITE: the site, build/web/site)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const vm = require('vm');
const backup = require('../../web/backup');
const shippedFiles = require('../../web/shipped_files');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.resolve(ROOT, process.env.GLYPHCAVE_SITE || 'build/web/site');

function bytes(text) {
    return new Uint8Array(Buffer.from(text, 'latin1'));
}

// Sets a header field of the tar entry at `at` and puts its checksum right again.
function patchEntry(tar, at, offset, text) {
    tar.fill(0, at + offset, at + offset + 100);
    tar.set(bytes(text), at + offset);
    tar.fill(32, at + 148, at + 156);
    let sum = 0;
    for (let i = 0; i < 512; ++i) {
        sum += tar[at + i];
    }
    tar.set(bytes(sum.toString(8).padStart(6, '0') + '\0 '), at + 148);
}

test('a backup reads back whole, and the system tar reads it too', () => {
    const files = [
        {name: 'data/score.brd', bytes: bytes('100,"Webster",0,2\r\n')},
        {name: 'maps/empty.map', bytes: new Uint8Array(0)},
        {name: 'maps/block.map', bytes: new Uint8Array(512).fill(7)},
        {name: 'data/default.map.sav', bytes: new Uint8Array(1000).map((_, i) => i & 255)},
    ];
    const tar = backup.makeBackup(files, 1700000000);
    const read = backup.readBackup(tar);
    assert.strictEqual(read.error, null);
    assert.deepStrictEqual(read.files.map((f) => [f.name, Buffer.from(f.bytes).toString('hex')]),
                           files.map((f) => [f.name, Buffer.from(f.bytes).toString('hex')]));
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glyphcave-tar-'));
    try {
        fs.writeFileSync(path.join(folder, 'b.tar'), tar);
        const listed = execFileSync('tar', ['tf', path.join(folder, 'b.tar')], {encoding: 'utf8'});
        assert.deepStrictEqual(listed.trim().split('\n'),
                               [backup.backupMark, ...files.map((f) => f.name)]);
        // A tar file of the same files made by another program is no backup of the game's.
        fs.mkdirSync(path.join(folder, 'data'));
        fs.writeFileSync(path.join(folder, 'data/score.brd'), 'x');
        execFileSync('tar', ['cf', 'other.tar', '--format=ustar', 'data/score.brd'],
                     {cwd: folder});
        const other = backup.readBackup(new Uint8Array(fs.readFileSync(path.join(folder,
                                                                                  'other.tar'))));
        assert.strictEqual(other.files, null);
        assert.match(other.error, /not a backup.*not made by Glyph Cave/);
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

test('what is no backup, or a damaged one, is refused with the reason', () => {
    const good = backup.makeBackup([{name: 'data/score.brd', bytes: bytes('x'.repeat(700))}], 0);
    const second = 512 + 512;  // the mark's header and its one block of text
    const cases = [
        ['nothing', new Uint8Array(0), /ends inside an entry/],
        ['a text file', bytes('hello\n'.repeat(200)), /no tar file/],
        ['cut inside a file', good.slice(0, second + 512 + 100), /ends inside a file/],
        ['cut before the end blocks', good.slice(0, good.length - 1024), /ends inside an entry/],
        ['a flipped byte', (() => {
            const t = good.slice();
            t[second + 5] ^= 1;
            return t;
        })(), /damaged/],
        ['a name out of the folder', (() => {
            const t = good.slice();
            patchEntry(t, second, 0, '../../evil');
            return t;
        })(), /outside the folder/],
        ['an absolute name', (() => {
            const t = good.slice();
            patchEntry(t, second, 0, '/etc/evil');
            return t;
        })(), /outside the folder/],
        ['a link', (() => {
            const t = good.slice();
            t[second + 156] = 50;  // '2'
            patchEntry(t, second, 0, 'data/score.brd');
            return t;
        })(), /other than files/],
    ];
    for (const [what, tar, reason] of cases) {
        const read = backup.readBackup(tar);
        assert.strictEqual(read.files, null, what);
        assert.match(read.error, /^This file is not a backup of Glyph Cave files/, what);
        assert.match(read.error, reason, what);
    }
});

// A stand-in for Emscripten's FS holding `files` ({path: text}); folders are what paths imply.
function memoryFs(files) {
    const held = new Map(Object.entries(files).map(([name, text]) => [name, bytes(text)]));
    const isFolder = (folder) => [...held.keys()].some((name) => name.startsWith(`${folder}/`));
    const DIR = 0o40000;
    return {
        held,
        analyzePath: (name) => ({exists: held.has(name) || isFolder(name)}),
        readdir: (folder) => ['.', '..', ...new Set([...held.keys()]
            .filter((name) => name.startsWith(`${folder}/`))
            .map((name) => name.substring(folder.length + 1).split('/')[0]))],
        stat: (name) => ({mode: held.has(name) ? 0o100644 : DIR}),
        isDir: (mode) => (mode & DIR) !== 0,
        readFile(name, how) {
            if (!held.has(name)) {
                throw new Error(`no file ${name}`);
            }
            const data = held.get(name);
            return how && how.encoding === 'utf8' ? Buffer.from(data).toString('utf8') : data;
        },
        writeFile: (name, data) => held.set(name, typeof data === 'string' ? bytes(data) : data),
        mkdirTree: () => {},
    };
}

test('shipped files: new ones appear, untouched old copies are replaced, the player\'s own stay',
     () => {
    // The first start with this build ships every file; a later build ships new contents.
    const first = memoryFs({'/shipped/maps/old.map': 'old v1', '/shipped/data/KM.asc': 'art v1'});
    assert.deepStrictEqual(shippedFiles.install(first, '/player').sort(),
                           ['/player/.shipped', '/player/data/KM.asc', '/player/maps/old.map']);
    const manifest = Buffer.from(first.held.get('/player/.shipped')).toString();
    const player = (files) => Object.fromEntries(Object.entries(files).map(([name, text]) =>
        [`/player/${name}`, text]));
    const cases = [
        ['a new file', {}, 'maps/new.map', 'new v2', true],
        ['an old copy never changed', {'maps/old.map': 'old v1'}, 'maps/old.map', 'old v2', true],
        ['an old copy the player changed', {'maps/old.map': 'mine'}, 'maps/old.map', 'old v2',
         false],
        ['the player\'s own file of that name', {'maps/own.map': 'mine'}, 'maps/own.map',
         'shipped', false],
    ];
    for (const [what, had, name, shipped, replaced] of cases) {
        const fs = memoryFs({...player(had), '/player/.shipped': manifest,
                             [`/shipped/${name}`]: shipped});
        const before = had[name];
        const written = shippedFiles.install(fs, '/player');
        const now = Buffer.from(fs.held.get(`/player/${name}`)).toString();
        assert.strictEqual(now, replaced ? shipped : before, what);
        assert.strictEqual(written.includes(`/player/${name}`), replaced, what);
        // What the folder holds now is known for the next build: shipped again, nothing moves.
        const again = shippedFiles.install(fs, '/player');
        assert.deepStrictEqual(again, [], `${what}, started again`);
    }
});

// A stand-in for the browser around a service worker: its caches, the site's server, the pages.
function workerWorld(serve) {
    const stores = new Map();
    const listeners = {};
    const pages = [];
    const cacheOf = (name) => ({
        async put(url, response) {
            stores.get(name).set(url, await response.arrayBuffer());
        },
        async match(request, matching = {}) {
            const url = new URL(request.url || request);
            for (const [key, body] of stores.get(name)) {
                const stored = new URL(key);
                if (stored.pathname === url.pathname &&
                    (matching.ignoreSearch || stored.search === url.search)) {
                    return new Response(body);
                }
            }
            return undefined;
        },
    });
    const caches = {
        async open(name) {
            if (!stores.has(name)) {
                stores.set(name, new Map());
            }
            return cacheOf(name);
        },
        async keys() {
            return [...stores.keys()];
        },
        async delete(name) {
            return stores.delete(name);
        },
    };
    const self = {
        location: new URL('http://game.test/play/sw.js'),
        addEventListener: (type, handler) => { listeners[type] = handler; },
        skipWaiting: async () => {},
        clients: {matchAll: async () => pages},
    };
    const context = {self, caches, crypto: globalThis.crypto, URL, Response, MessageChannel,
                     setTimeout, clearTimeout, Promise, Uint8Array, Array, Error,
                     fetch: async (url) => {
                         const name = new URL(url).pathname.replace('/play/', '');
                         const body = serve(name || 'index.html');
                         return body ? new Response(body, {status: 200})
                                     : new Response('', {status: 404});
                     }};
    vm.createContext(context);
    vm.runInContext(fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8'), context);
    const fire = async (type, fields = {}) => {
        const waits = [];
        let answer = null;
        listeners[type]({...fields, waitUntil: (p) => waits.push(p),
                         respondWith: (p) => { answer = p; }});
        const response = answer && await answer;
        await Promise.all(waits);
        return response;
    };
    // A page that says it runs `build` when the worker asks.
    const openPage = (build) => pages.push({postMessage: (message, [port]) => {
        port.postMessage({glyphcaveBuild: build});
    }});
    return {stores, fire, openPage, build: vm.runInContext('BUILD', context)};
}

const siteFile = (name) => {
    try {
        return fs.readFileSync(path.join(SITE, name));
    } catch (error) {
        return null;
    }
};

test('the worker keeps every file of its build, and none from a server that moved on', async () => {
    const world = workerWorld(siteFile);
    await world.fire('install');
    const kept = world.stores.get(`glyphcave-${world.build}`);
    for (const name of ['index.html', './', 'glyphcave.wasm', 'glyphcave.data', 'map_edit.js',
                        'touch.js', 'manifest.webmanifest', 'icons/glyphcave-512.png']) {
        const version = /^(index|editor)\.html$|^\.\/$|^icons\//.test(name) ? '' : '?v=';
        assert.ok([...kept.keys()].some((url) => url.includes('/play/' + name.replace('./', '') +
                                                              version)), name);
    }
    const moved = workerWorld((name) => name === 'game.js' ? Buffer.from('// another build')
                                                           : siteFile(name));
    await assert.rejects(moved.fire('install'), /game\.js\?v=\w+ is not the file of build/);
    assert.strictEqual(moved.stores.size, 0);
});

test('a page of an older build gets its own files; a plain address gets the newest', async () => {
    const world = workerWorld(siteFile);
    await world.fire('install');
    const old = await (await caches(world)).open('glyphcave-0123456789abcdef');
    await old.put('http://game.test/play/game.js?v=0123456789abcdef', new Response('old game'));
    const ask = async (url, mode = 'no-cors') => {
        const response = await world.fire('fetch', {request: {url, method: 'GET', mode}});
        return response ? Buffer.from(await response.arrayBuffer()) : null;
    };
    assert.strictEqual(String(await ask('http://game.test/play/game.js?v=0123456789abcdef')),
                       'old game');
    assert.deepStrictEqual(await ask(`http://game.test/play/game.js?v=${world.build}`),
                           siteFile('game.js'));
    assert.deepStrictEqual(await ask('http://game.test/play/?timing', 'navigate'),
                           siteFile('index.html'));
});

test('a build\'s cache goes once no open page runs it', async () => {
    const world = workerWorld(siteFile);
    await world.fire('install');
    const storage = await caches(world);
    await storage.open('glyphcave-1111111111111111');
    await storage.open('glyphcave-2222222222222222');
    await storage.open('another-site-cache');
    world.openPage('2222222222222222');
    world.openPage(world.build);
    await world.fire('activate');
    assert.deepStrictEqual([...world.stores.keys()].sort(),
                           ['another-site-cache', 'glyphcave-2222222222222222',
                            `glyphcave-${world.build}`].sort());
});

// The caches of a world, as its worker sees them.
async function caches(world) {
    return {
        open: async (name) => {
            if (!world.stores.has(name)) {
                world.stores.set(name, new Map());
            }
            return {put: async (url, response) => {
                world.stores.get(name).set(url, await response.arrayBuffer());
            }};
        },
    };
}
