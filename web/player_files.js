// The player's folder in the browser: /player, kept in IndexedDB, loaded before main starts and
// written back after every change (file_writes.js tells each one). Shared by the game's and the
// editor's page, as Module.playerFiles.
(() => {
    const PLAYER = '/player';
    const bridge = Module.glyphcave;

    // The player's folder in IndexedDB: one record per file, keyed by its path, as Emscripten's
    // IDBFS keeps it ({timestamp, mode, contents}), so the files of earlier builds are found.
    // Every other tab and the editor's frame write the same records: a file is written alone
    // when it changes, never the folder as a whole, so no page puts back its older copy of a
    // file another page wrote or removed.
    const STORE = 'FILE_DATA';
    let db = null;
    let refused = '';  // why the browser keeps nothing, once it said so
    // The timestamp (ms) of each file's record in IndexedDB as this page last wrote or read it.
    const known = {};
    let pending = [];  // files whose change is not in IndexedDB yet, oldest first
    let writing = null;  // the file being written now
    let failures = 0;
    let idle = [];  // saves waiting until every pending change is written
    let takingUp = false;  // another page's change is being made here: nothing to write back
    const channel = typeof BroadcastChannel === 'function'
        ? new BroadcastChannel('glyphcave-player-files') : null;

    function exists(path) {
        return FS.analyzePath(path).exists;
    }

    function absolute(path) {
        return PATH.normalize(path.charAt(0) === '/' ? path : `${FS.cwd()}/${path}`);
    }

    function openDatabase() {
        return new Promise((resolve, reject) => {
            let request;
            try {
                request = indexedDB.open(PLAYER, 21);
            } catch (error) {
                reject(error);
                return;
            }
            request.onupgradeneeded = () => {
                const opened = request.result;
                const store = opened.objectStoreNames.contains(STORE)
                    ? request.transaction.objectStore(STORE) : opened.createObjectStore(STORE);
                if (!store.indexNames.contains('timestamp')) {
                    store.createIndex('timestamp', 'timestamp', {unique: false});
                }
            };
            request.onsuccess = () => resolve(request.result);
            request.onerror = (event) => {
                event.preventDefault();
                reject(request.error || new Error('the browser refused its storage'));
            };
        });
    }

    function reasonOf(error) {
        return error && (error.name || error.message) ? error.name || error.message
                                                      : String(error);
    }

    // A line for the player on the game's page, and in the console.
    function tell(text) {
        err(`glyphcave: ${text}`);
        bridge.note(text);
    }

    function storageRefused(error) {
        if (refused) {
            return;
        }
        refused = reasonOf(error);
        if (bridge.role !== 'editor') {
            tell(`This browser keeps no files for the game (${refused}): your maps, ` +
                 'saved games and the score board are gone when the page closes.');
        }
    }

    // Every record in IndexedDB, by path.
    function readStored(paths) {
        return new Promise((resolve, reject) => {
            const found = {};
            const transaction = db.transaction([STORE], 'readonly');
            const store = transaction.objectStore(STORE);
            if (paths) {
                for (const path of paths) {
                    store.get(path).onsuccess = (event) => {
                        found[path] = event.target.result || null;
                    };
                }
            } else {
                store.openCursor().onsuccess = (event) => {
                    const cursor = event.target.result;
                    if (cursor) {
                        found[cursor.key] = cursor.value;
                        cursor.continue();
                    }
                };
            }
            transaction.oncomplete = () => resolve(found);
            transaction.onabort = () => reject(transaction.error);
        });
    }

    function isPending(path) {
        return pending.indexOf(path) >= 0;
    }

    // Makes the page's copy of `path` the record another page wrote (null: it removed it).
    function takeUp(path, entry) {
        if (!entry) {
            if (exists(path) && !FS.isDir(FS.stat(path).mode)) {
                takingUp = true;
                try {
                    FS.unlink(path);
                } finally {
                    takingUp = false;
                }
            }
            delete known[path];
            return;
        }
        const time = new Date(entry.timestamp).getTime();
        if (FS.isDir(entry.mode)) {
            FS.mkdirTree(path);
        } else {
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, entry.contents);
            FS.utime(path, time, time);
        }
        known[path] = time;
    }

    // Takes up what other pages changed: the records of `paths`, or of every file.
    function takeUpStored(paths) {
        if (!db) {
            return Promise.resolve(false);
        }
        return readStored(paths).then((found) => {
            for (const [path, entry] of Object.entries(found)) {
                const time = entry ? new Date(entry.timestamp).getTime() : undefined;
                if (!isPending(path) && known[path] !== time) {
                    takeUp(path, entry);
                }
            }
            if (!paths) {
                // Records gone since this page read them: another page removed the files.
                for (const path of Object.keys(known)) {
                    if (!(path in found) && !isPending(path)) {
                        takeUp(path, null);
                    }
                }
            }
            return true;
        }, (error) => {
            err(`glyphcave: the browser gave no saved files: ${reasonOf(error)}`);
            return false;
        });
    }

    // The record of `path` as the page has it now, or null when there is no such file.
    function entryOf(path) {
        if (!exists(path)) {
            return null;
        }
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
            return {timestamp: stat.mtime, mode: stat.mode};
        }
        return {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
    }

    // Puts the records of `changes` ([{path, entry}], null to remove) in one transaction.
    // `done(error)` follows once the browser has them, or knows it will not keep them.
    function store(changes, done) {
        let ended = false;
        const end = (error) => {
            if (!ended) {
                ended = true;
                done(error);
            }
        };
        let transaction;
        try {
            transaction = db.transaction([STORE], 'readwrite');
            const files = transaction.objectStore(STORE);
            for (const change of changes) {
                if (change.entry) {
                    files.put(change.entry, change.path);
                } else {
                    files.delete(change.path);
                }
            }
        } catch (error) {
            end(error);
            return null;
        }
        transaction.oncomplete = () => {
            for (const change of changes) {
                if (change.entry) {
                    known[change.path] = new Date(change.entry.timestamp).getTime();
                } else {
                    delete known[change.path];
                }
            }
            if (channel) {
                channel.postMessage({paths: changes.map((change) => change.path)});
            }
            end(null);
        };
        transaction.onabort = () => end(transaction.error || new Error('the write was cut off'));
        return transaction;
    }

    function settleIdle() {
        const done = idle;
        idle = [];
        for (const wait of done) {
            wait.resolve(failures === wait.failures);
        }
    }

    // Writes the pending changes one file at a time, in order. A write the browser refuses
    // (its storage full) is told on the page, and the next one runs.
    function writeNext() {
        if (writing) {
            return;
        }
        if (!pending.length || !db) {
            if (!db && pending.length) {
                pending = [];
                failures++;
            }
            settleIdle();
            return;
        }
        const path = pending.shift();
        writing = path;
        store([{path, entry: entryOf(path)}], (error) => {
            writing = null;
            if (error) {
                failures++;
                tell(`The browser did not keep ${path.substring(PLAYER.length + 1)} (` +
                     `${reasonOf(error)}): it is in this page only until it closes.`);
            }
            writeNext();
        });
    }

    // A file of the folder written or removed (any path: others are passed over).
    function changed(name) {
        const path = absolute(name);
        if (takingUp || path.indexOf(`${PLAYER}/`) !== 0 || (!exists(path) && !(path in known))) {
            return;
        }
        if (!isPending(path)) {
            pending.push(path);
        }
        if (files.mounted && !files.lent) {
            writeNext();
        }
    }

    // Resolves once every change so far is in IndexedDB: true when all of them were kept. While
    // another page writes the folder (the editor's frame over the game), this page changes
    // nothing and waits for nothing.
    function save() {
        if (files.lent) {
            return Promise.resolve(true);
        }
        return new Promise((resolve) => {
            idle.push({resolve, failures});
            writeNext();
        });
    }

    // The changes not yet in IndexedDB (the one being written too: its page may go before it
    // ends), as records, taken off this page's list: for a closing tab, which has no time to
    // write them one by one.
    function changedEntries() {
        const paths = writing && !isPending(writing) ? [writing].concat(pending) : pending;
        pending = [];
        return paths.map((path) => ({path, entry: entryOf(path)}));
    }

    // Puts records in IndexedDB in one transaction, issued at once and committed without
    // waiting for the page's next turn, which a closing page may never have. False without a
    // connection to the database.
    function putEntries(changes) {
        if (!db) {
            return false;
        }
        if (changes.length) {
            const transaction = store(changes, () => {});
            if (transaction && transaction.commit) {
                transaction.commit();
            }
        }
        return true;
    }

    // As the tab goes there is no time for one write after another: what changed is put at once.
    // (A frame's own transactions end with the frame: the game's page puts the editor's changes
    // itself, see page.js.)
    function saveAtOnce() {
        if (!files.lent) {
            putEntries(changedEntries());
        }
    }

    // Other pages' changes: the files they name are taken up at once, and everything when the
    // page comes back into view.
    function takeUpOthers() {
        if (channel) {
            channel.onmessage = (event) => {
                if (event.data && Array.isArray(event.data.paths)) {
                    takeUpStored(event.data.paths);
                }
            };
        }
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'visible') {
                takeUpStored(null);
            }
        });
    }

    // The board's lock, shared by every tab: held from before the board is read again until what
    // was written is in IndexedDB. Without Web Locks, the file is taken up all the same.
    const heldLocks = {};
    function lockFile(name) {
        const path = absolute(name);
        const takeUpFile = () => takeUpStored([path]);
        if (!navigator.locks || !db) {
            return takeUpFile();
        }
        return new Promise((resolve) => {
            navigator.locks.request(`glyphcave:${path}`, () => new Promise((release) => {
                heldLocks[path] = release;
                takeUpFile().then(resolve);
            })).catch(() => resolve(false));
        });
    }
    function unlockFile(name) {
        const path = absolute(name);
        const release = heldLocks[path];
        delete heldLocks[path];
        if (release) {
            save().then(() => release());
        }
    }

    // NAME when `fileName` is NAME.map of a NAME the game's LOAD MAP takes (its own rule,
    // exported by the program), else ''.
    function mapNameOf(fileName) {
        const name = fileName.replace(/\.map$/, '');
        if (name === fileName) {
            return '';
        }
        const text = allocateUTF8(name);
        try {
            return Module._glyphcaveIsMapName(text) ? name : '';
        } finally {
            _free(text);
        }
    }

    // Writes `bytes` whole under a temporary name and renames it over `target`, then keeps it.
    function writeWhole(target, bytes, ending) {
        FS.mkdirTree(target.substring(0, target.lastIndexOf('/')));
        FS.writeFile(target + ending, bytes);
        FS.rename(target + ending, target);
    }

    // The player's folder comes from IndexedDB before main; the shipped files are put in it
    // just before main, when the page's data package has surely arrived too.
    function mount() {
        // The page's settings for the program's environment (the timing log, for the figures).
        if (typeof ENV !== 'undefined') {
            Object.assign(ENV, bridge.environment);
        }
        FS.mkdir(PLAYER);
        addRunDependency('player-folder');
        openDatabase().then((opened) => {
            db = opened;
            return takeUpStored(null);
        }).catch(storageRefused).then(() => removeRunDependency('player-folder'));
        const initialized = Module.onRuntimeInitialized;
        Module.onRuntimeInitialized = () => {
            FS.mkdirTree(`${PLAYER}/data`);
            FS.mkdirTree(`${PLAYER}/maps`);
            const installed = bridge.role !== 'editor' ? shippedFiles.install(FS, PLAYER) : [];
            FS.chdir(PLAYER);
            takeUpOthers();
            files.mounted = true;
            installed.forEach(changed);
            if (initialized) {
                initialized();
            }
        };
    }

    const files = {
        mounted: false,
        lent: false,  // another page has the folder for now
        changed,
        save,
        lockFile,
        unlockFile,
        // Why the browser keeps no files, or '' while it keeps them.
        refused: () => refused,
        saveAtOnce,
        changedEntries,
        putEntries,
        load: () => takeUpStored(null),
        mapNameOf,
        // The player's own files worth taking home: the board, the replays and the maps.
        list: () => ['data/score.brd', 'replays/last.replay', 'data/score-1.replay',
                     'data/score-2.replay', 'data/score-3.replay']
            .filter((name) => exists(`${PLAYER}/${name}`))
            .concat(FS.readdir(`${PLAYER}/maps`).filter((name) => /\.map$/.test(name))
                .map((name) => `maps/${name}`)),
        read: (name) => FS.readFile(`${PLAYER}/${name}`),
        // Every file of the folder by its name inside it, the shipped ones too: a backup's.
        all: () => shippedFiles.filesUnder(FS, PLAYER),
        // Files from a backup ([{name, bytes}], names checked by the caller), each written
        // whole and renamed over the old one, then kept.
        writeAll(backup) {
            for (const file of backup) {
                writeWhole(`${PLAYER}/${file.name}`, file.bytes, '.restore');
            }
            return save();
        },
        // A replay from the player's computer, as replays/opened.replay: written whole, then
        // kept; O on the title screen watches it.
        addReplay(bytes) {
            writeWhole(`${PLAYER}/replays/opened.replay`, bytes, '.upload');
            return save();
        },
        // A map from the player's computer, NAME.map of a name the game takes: written whole,
        // then kept. Resolves false for another name.
        addMap(name, bytes) {
            if (!mapNameOf(name)) {
                return Promise.resolve(false);
            }
            writeWhole(`${PLAYER}/maps/${name}`, bytes, '.upload');
            return save();
        },
    };
    Module.playerFiles = files;
    Module.preRun = [].concat(Module.preRun || [], [mount]);
})();
