// The player's folder in the browser: /player, kept in IndexedDB, loaded before main starts and
// written back after every change. Shared by the game's and the editor's page.
(function() {
    var PLAYER = '/player';
    var SHIPPED = '/shipped';
    // Which shipped copy each shipped file in the player's folder was, by content hash.
    var MANIFEST = PLAYER + '/.shipped';

    // FNV-1a: enough to tell whether a file is still the copy we put there.
    function hashOf(bytes) {
        var h = 0x811c9dc5;
        for (var i = 0; i < bytes.length; i++) {
            h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
        }
        return h.toString(16) + ':' + bytes.length;
    }

    function exists(path) {
        return FS.analyzePath(path).exists;
    }

    function filesUnder(folder, prefix, found) {
        FS.readdir(folder).forEach(function(name) {
            if (name === '.' || name === '..') {
                return;
            }
            var path = folder + '/' + name;
            if (FS.isDir(FS.stat(path).mode)) {
                filesUnder(path, prefix + name + '/', found);
            } else {
                found.push(prefix + name);
            }
        });
        return found;
    }

    function readManifest() {
        try {
            return JSON.parse(FS.readFile(MANIFEST, {encoding: 'utf8'}));
        } catch (error) {
            return {};
        }
    }

    // A shipped file appears in the player's folder unless he has one of that name of his own;
    // a newer shipped file replaces an old shipped copy he never changed. The files written.
    function installShipped() {
        if (!exists(SHIPPED)) {
            return [];
        }
        var manifest = readManifest();
        var written = [];
        var changed = false;
        filesUnder(SHIPPED, '', []).forEach(function(name) {
            var shipped = FS.readFile(SHIPPED + '/' + name);
            var shippedHash = hashOf(shipped);
            var target = PLAYER + '/' + name;
            var install = !exists(target);
            if (!install && manifest[name] && manifest[name] !== shippedHash) {
                install = hashOf(FS.readFile(target)) === manifest[name];
            }
            if (install) {
                FS.mkdirTree(target.substring(0, target.lastIndexOf('/')));
                FS.writeFile(target, shipped);
                written.push(target);
            }
            if (install || !manifest[name]) {
                changed = changed || manifest[name] !== shippedHash;
                manifest[name] = install ? shippedHash : manifest[name] || 'own';
            }
        });
        if (changed) {
            FS.writeFile(MANIFEST, JSON.stringify(manifest));
            written.push(MANIFEST);
        }
        return written;
    }

    // The player's folder in IndexedDB: one record per file, keyed by its path, as Emscripten's
    // IDBFS keeps it ({timestamp, mode, contents}), so the files of earlier builds are found.
    // Every other tab and the editor's frame write the same records: a file is written alone
    // when it changes, never the folder as a whole, so no page puts back its older copy of a
    // file another page wrote or removed.
    var STORE = 'FILE_DATA';
    var db = null;
    var refused = '';  // why the browser keeps nothing, once it said so
    // The timestamp (ms) of each file's record in IndexedDB as this page last wrote or read it.
    var known = {};
    var pending = [];  // files whose change is not in IndexedDB yet, oldest first
    var writing = null;  // the file being written now
    var failures = 0;
    var idle = [];  // saves waiting until every pending change is written
    var channel = typeof BroadcastChannel === 'function'
        ? new BroadcastChannel('glyphcave-player-files') : null;

    function openDatabase() {
        return new Promise(function(resolve, reject) {
            var request;
            try {
                request = indexedDB.open(PLAYER, 21);
            } catch (error) {
                reject(error);
                return;
            }
            request.onupgradeneeded = function() {
                var opened = request.result;
                var store = opened.objectStoreNames.contains(STORE)
                    ? request.transaction.objectStore(STORE) : opened.createObjectStore(STORE);
                if (!store.indexNames.contains('timestamp')) {
                    store.createIndex('timestamp', 'timestamp', {unique: false});
                }
            };
            request.onsuccess = function() { resolve(request.result); };
            request.onerror = function(event) {
                event.preventDefault();
                reject(request.error || new Error('the browser refused its storage'));
            };
        });
    }

    function reasonOf(error) {
        return error && (error.name || error.message) ? (error.name || error.message) : String(error);
    }

    // A line for the player on the game's page (the editor's frame writes on its parent's).
    function tell(text) {
        err('glyphcave: ' + text);
        var pages = [document];
        try {
            if (window.parent !== window) {
                pages.push(window.parent.document);
            }
        } catch (error) {
            // A frame of another origin has only its own console.
        }
        for (var i = 0; i < pages.length; i++) {
            var note = pages[i].getElementById('note');
            if (note) {
                note.textContent = text;
                return;
            }
        }
    }

    function storageRefused(error) {
        if (refused) {
            return;
        }
        refused = reasonOf(error);
        if (Module.glyphcaveRole !== 'editor') {
            tell('This browser keeps no files for the game (' + refused + '): your maps, ' +
                 'saved games and the score board are gone when the page closes.');
        }
    }

    // Every record in IndexedDB, by path.
    function readStored(paths) {
        return new Promise(function(resolve, reject) {
            var found = {};
            var transaction = db.transaction([STORE], 'readonly');
            var store = transaction.objectStore(STORE);
            if (paths) {
                paths.forEach(function(path) {
                    store.get(path).onsuccess = function(event) {
                        found[path] = event.target.result || null;
                    };
                });
            } else {
                store.openCursor().onsuccess = function(event) {
                    var cursor = event.target.result;
                    if (cursor) {
                        found[cursor.key] = cursor.value;
                        cursor.continue();
                    }
                };
            }
            transaction.oncomplete = function() { resolve(found); };
            transaction.onabort = function() { reject(transaction.error); };
        });
    }

    function isPending(path) {
        return pending.indexOf(path) >= 0;
    }

    // Makes the page's copy of `path` the record another page wrote (null: it removed it).
    function takeUp(path, entry) {
        var original = Module.playerFiles.originalFS || FS;
        if (!entry) {
            if (exists(path) && !FS.isDir(FS.stat(path).mode)) {
                original.unlink(path);
            }
            delete known[path];
            return;
        }
        var time = new Date(entry.timestamp).getTime();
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
        return readStored(paths).then(function(found) {
            Object.keys(found).forEach(function(path) {
                var entry = found[path];
                var time = entry ? new Date(entry.timestamp).getTime() : undefined;
                if (!isPending(path) && known[path] !== time) {
                    takeUp(path, entry);
                }
            });
            if (!paths) {
                // Records gone since this page read them: another page removed the files.
                Object.keys(known).forEach(function(path) {
                    if (!(path in found) && !isPending(path)) {
                        takeUp(path, null);
                    }
                });
            }
            return true;
        }, function(error) {
            err('glyphcave: the browser gave no saved files: ' + reasonOf(error));
            return false;
        });
    }

    // The record of `path` as the page has it now, or null when there is no such file.
    function entryOf(path) {
        if (!exists(path)) {
            return null;
        }
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
            return {timestamp: stat.mtime, mode: stat.mode};
        }
        return {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
    }

    // Puts the records of `changes` ([{path, entry}], null to remove) in one transaction.
    // `done(error)` follows once the browser has them, or knows it will not keep them.
    function store(changes, done) {
        var ended = false;
        var end = function(error) {
            if (!ended) {
                ended = true;
                done(error);
            }
        };
        var transaction;
        try {
            transaction = db.transaction([STORE], 'readwrite');
            var files = transaction.objectStore(STORE);
            changes.forEach(function(change) {
                if (change.entry) {
                    files.put(change.entry, change.path);
                } else {
                    files.delete(change.path);
                }
            });
        } catch (error) {
            end(error);
            return null;
        }
        transaction.oncomplete = function() {
            changes.forEach(function(change) {
                if (change.entry) {
                    known[change.path] = new Date(change.entry.timestamp).getTime();
                } else {
                    delete known[change.path];
                }
            });
            if (channel) {
                channel.postMessage({paths: changes.map(function(change) { return change.path; })});
            }
            end(null);
        };
        transaction.onabort = function() {
            end(transaction.error || new Error('the write was cut off'));
        };
        return transaction;
    }

    function settleIdle() {
        var done = idle;
        idle = [];
        done.forEach(function(wait) { wait.resolve(failures === wait.failures); });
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
        var path = pending.shift();
        writing = path;
        store([{path: path, entry: entryOf(path)}], function(error) {
            writing = null;
            if (error) {
                failures++;
                tell('The browser did not keep ' + path.substring(PLAYER.length + 1) + ' (' +
                     reasonOf(error) + '): it is in this page only until it closes.');
            }
            writeNext();
        });
    }

    function changed(path) {
        if (path.indexOf(PLAYER + '/') !== 0 || (!exists(path) && !(path in known))) {
            return;
        }
        if (!isPending(path)) {
            pending.push(path);
        }
        if (Module.playerFiles.mounted && !Module.playerFiles.lent) {
            writeNext();
        }
    }

    // Resolves once every change so far is in IndexedDB: true when all of them were kept. While
    // another page writes the folder (the editor's frame over the game), this page changes
    // nothing and waits for nothing.
    function save() {
        if (Module.playerFiles.lent) {
            return Promise.resolve(true);
        }
        return new Promise(function(resolve) {
            idle.push({resolve: resolve, failures: failures});
            writeNext();
        });
    }

    // The changes not yet in IndexedDB (the one being written too: its page may go before it
    // ends), as records, taken off this page's list: for a closing tab, which has no time to
    // write them one by one.
    function changedEntries() {
        var paths = writing && !isPending(writing) ? [writing].concat(pending) : pending;
        pending = [];
        return paths.map(function(path) { return {path: path, entry: entryOf(path)}; });
    }

    // Puts records in IndexedDB in one transaction, issued at once and committed without
    // waiting for the page's next turn, which a closing page may never have. False without a
    // connection to the database.
    function putEntries(changes) {
        if (!db) {
            return false;
        }
        if (changes.length) {
            var transaction = store(changes, function() {});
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
        if (!Module.playerFiles.lent) {
            putEntries(changedEntries());
        }
    }

    // Other pages' changes: the files they name are taken up at once, and everything when the
    // page comes back into view.
    function takeUpOthers() {
        if (channel) {
            channel.onmessage = function(event) {
                if (event.data && Array.isArray(event.data.paths)) {
                    takeUpStored(event.data.paths);
                }
            };
        }
        document.addEventListener('visibilitychange', function() {
            if (document.visibilityState === 'visible') {
                takeUpStored(null);
            }
        });
    }

    // Every write of the game and the editor ends in a rename (or an unlink of a recovery file):
    // both names of a rename changed.
    function writeAfterChanges() {
        var original = {rename: FS.rename, unlink: FS.unlink};
        Module.playerFiles.originalFS = original;
        FS.rename = function(oldPath, newPath) {
            var result = original.rename.apply(FS, arguments);
            changed(absolute(oldPath));
            changed(absolute(newPath));
            return result;
        };
        FS.unlink = function(path) {
            var result = original.unlink.apply(FS, arguments);
            changed(absolute(path));
            return result;
        };
    }

    function absolute(path) {
        return PATH.normalize(path.charAt(0) === '/' ? path : FS.cwd() + '/' + path);
    }

    // The board's lock, shared by every tab: held from before the board is read again until what
    // was written is in IndexedDB. Without Web Locks, the file is taken up all the same.
    var heldLocks = {};
    function lockFile(name) {
        var path = absolute(name);
        var takeUpFile = function() { return takeUpStored([path]); };
        if (!navigator.locks || !db) {
            return takeUpFile();
        }
        return new Promise(function(resolve) {
            navigator.locks.request('glyphcave:' + path, function() {
                return new Promise(function(release) {
                    heldLocks[path] = release;
                    takeUpFile().then(resolve);
                });
            }).catch(function() { resolve(false); });
        });
    }
    function unlockFile(name) {
        var path = absolute(name);
        var release = heldLocks[path];
        delete heldLocks[path];
        if (release) {
            save().then(function() { release(); });
        }
    }

    function load() {
        return takeUpStored(null);
    }

    // The player's folder comes from IndexedDB before main; the shipped files are put in it
    // just before main, when the page's data package has surely arrived too.
    function mount() {
        // The page's settings for the program's environment (the timing log, for the figures).
        if (typeof ENV !== 'undefined') {
            Object.assign(ENV, Module.glyphcaveEnvironment || {});
        }
        FS.mkdir(PLAYER);
        addRunDependency('player-folder');
        openDatabase().then(function(opened) {
            db = opened;
            return takeUpStored(null);
        }).catch(storageRefused).then(function() {
            removeRunDependency('player-folder');
        });
        var initialized = Module.onRuntimeInitialized;
        Module.onRuntimeInitialized = function() {
            FS.mkdirTree(PLAYER + '/data');
            FS.mkdirTree(PLAYER + '/maps');
            var installed = Module.glyphcaveRole !== 'editor' ? installShipped() : [];
            FS.chdir(PLAYER);
            writeAfterChanges();
            takeUpOthers();
            Module.playerFiles.mounted = true;
            installed.forEach(changed);
            if (initialized) {
                initialized();
            }
        };
    }

    Module.playerFiles = {
        mounted: false,
        lent: false,  // another page has the folder for now
        save: save,
        lockFile: lockFile,
        unlockFile: unlockFile,
        // Why the browser keeps no files, or '' while it keeps them.
        refused: function() { return refused; },
        saveAtOnce: saveAtOnce,
        changedEntries: changedEntries,
        putEntries: putEntries,
        load: load,
        // The player's own files worth taking home: the board, the replays and the maps.
        list: function() {
            var names = [];
            if (exists(PLAYER + '/data/score.brd')) {
                names.push('data/score.brd');
            }
            ['replays/last.replay', 'data/score-1.replay', 'data/score-2.replay',
             'data/score-3.replay'].forEach(function(name) {
                if (exists(PLAYER + '/' + name)) {
                    names.push(name);
                }
            });
            FS.readdir(PLAYER + '/maps').forEach(function(name) {
                if (/\.map$/.test(name)) {
                    names.push('maps/' + name);
                }
            });
            return names;
        },
        read: function(name) {
            return FS.readFile(PLAYER + '/' + name);
        },
        // Every file of the folder by its name inside it, the shipped ones too: a backup's.
        all: function() {
            return filesUnder(PLAYER, '', []);
        },
        // Files from a backup ([{name, bytes}], names checked by the caller), each written
        // whole under a temporary name and renamed over the old one, then kept.
        writeAll: function(files) {
            files.forEach(function(file) {
                var target = PLAYER + '/' + file.name;
                FS.mkdirTree(target.substring(0, target.lastIndexOf('/')));
                FS.writeFile(target + '.restore', file.bytes);
                FS.rename(target + '.restore', target);
            });
            return save();
        },
        // A replay from the player's computer, as replays/opened.replay: written whole, then
        // kept; O on the title screen watches it.
        addReplay: function(bytes) {
            FS.mkdirTree(PLAYER + '/replays');
            var target = PLAYER + '/replays/opened.replay';
            FS.writeFile(target + '.upload', bytes);
            FS.rename(target + '.upload', target);
            return save();
        },
        // A map from the player's computer: written whole, then kept.
        addMap: function(name, bytes) {
            if (!/^[A-Za-z0-9_-]+\.map$/.test(name)) {
                return Promise.resolve(false);
            }
            var target = PLAYER + '/maps/' + name;
            FS.writeFile(target + '.upload', bytes);
            FS.rename(target + '.upload', target);
            return save();
        },
    };
    // A main that slept returns through Asyncify, which forgets its status; end the program
    // with it as a main that never slept would.
    function endWithMain() {
        if (!Asyncify.currData) {
            return;
        }
        var ended = function(error) {
            if (!(error instanceof ExitStatus)) {
                throw error;
            }
        };
        Asyncify.whenDone().then(function(status) {
            try {
                exit(status | 0);
            } catch (error) {
                ended(error);
            }
        }, ended);
    }

    Module.preRun = [].concat(Module.preRun || [], [mount]);
    Module.postRun = [].concat(Module.postRun || [], [endWithMain]);
})();

// Resumes the game where it slept, with `value` as the sleep's result. A game that ends in
// there (QUIT calls exit) unwinds to here, which is its normal end, not an error of the page.
// Also keeps the deepest saved stack of any sleep, against Asyncify's room for it.
function resumeGame(wakeUp, value) {
    var data = Asyncify.currData;
    if (data) {
        var used = HEAP32[data >> 2] - (data + 12);
        Module.glyphcaveDeepestSleep = Math.max(Module.glyphcaveDeepestSleep || 0, used);
        Module.glyphcaveSleepRoom = Asyncify.StackSize;
    }
    try {
        wakeUp(value);
    } catch (error) {
        if (!(error instanceof ExitStatus)) {
            throw error;
        }
    }
}
