// The player's folder in the browser: /player, kept in IndexedDB, loaded before main starts and
// written back after every change. Shared by the game's and the editor's page.
(function() {
    var PLAYER = '/player';
    var SHIPPED = '/shipped';
    // Which shipped copy each shipped file in the player's folder was, by content hash.
    var MANIFEST = PLAYER + '/.shipped';
    var saving = false;
    var again = false;
    var waiting = [];
    // What changed since this time (in milliseconds, as the files' times) may not be in
    // IndexedDB yet.
    var savedFrom = 0;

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
    // a newer shipped file replaces an old shipped copy he never changed.
    function installShipped() {
        if (!exists(SHIPPED)) {
            return false;
        }
        var manifest = readManifest();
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
            }
            if (install || !manifest[name]) {
                changed = changed || manifest[name] !== shippedHash;
                manifest[name] = install ? shippedHash : manifest[name] || 'own';
            }
        });
        if (changed) {
            FS.writeFile(MANIFEST, JSON.stringify(manifest));
        }
        return changed;
    }

    function finishSave(error) {
        saving = false;
        Module.playerFiles.saves++;
        if (error) {
            err('glyphcave: the browser did not keep the files: ' + error);
        }
        if (again) {
            again = false;
            save();
            return;
        }
        var done = waiting;
        waiting = [];
        done.forEach(function(resolve) { resolve(!error); });
    }

    // Writes the folder to IndexedDB; a save asked for during one runs again after it. While
    // another page writes the folder (the editor's frame over the game), this page's copy is
    // old and saves nothing: a save would undo that page's writes.
    function save() {
        if (Module.playerFiles.lent) {
            return Promise.resolve(true);
        }
        return new Promise(function(resolve) {
            waiting.push(resolve);
            if (saving) {
                again = true;
                return;
            }
            saving = true;
            var started = Date.now();
            FS.syncfs(false, function(error) {
                if (!error) {
                    savedFrom = started;
                }
                finishSave(error);
            });
        });
    }

    // What changed in the folder since the last save that reached IndexedDB, as IDBFS entries.
    function changedEntries() {
        var changed = [];
        IDBFS.getLocalSet(FS.lookupPath(PLAYER).node.mount, function(error, local) {
            if (error) {
                return;
            }
            Object.keys(local.entries).forEach(function(path) {
                if (local.entries[path].timestamp.getTime() < savedFrom) {
                    return;
                }
                IDBFS.loadLocalEntry(path, function(failed, entry) {
                    if (!failed) {
                        changed.push({path: path, entry: entry});
                    }
                });
            });
        });
        return changed;
    }

    // Puts entries in IndexedDB in one transaction, issued at once, which the browser completes
    // after the page has gone. False without a connection to the database.
    function putEntries(entries) {
        var db = IDBFS.dbs[PLAYER];
        if (!db) {
            return false;
        }
        var store = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite')
                        .objectStore(IDBFS.DB_STORE_NAME);
        entries.forEach(function(item) {
            IDBFS.storeRemoteEntry(store, item.path, item.entry, function() {});
        });
        return true;
    }

    // As the tab goes there is no time for a save's round trips: what changed since the last
    // save is put at once. (A frame's own transactions end with the frame: the game's page puts
    // the editor's changes itself, see page.js.)
    function saveAtOnce() {
        if (!Module.playerFiles.lent && !putEntries(changedEntries())) {
            save();
        }
    }

    function load() {
        return new Promise(function(resolve) {
            FS.syncfs(true, function(error) { resolve(!error); });
        });
    }

    // Every write of the game and the editor ends in a rename (or an unlink of a recovery file).
    function saveAfterChanges() {
        ['rename', 'unlink'].forEach(function(operation) {
            var original = FS[operation];
            FS[operation] = function() {
                var result = original.apply(FS, arguments);
                if (Module.playerFiles.mounted) {
                    save();
                }
                return result;
            };
        });
    }

    // The player's folder comes from IndexedDB before main; the shipped files are put in it
    // just before main, when the page's data package has surely arrived too.
    function mount() {
        // The page's settings for the program's environment (the timing log, for the figures).
        if (typeof ENV !== 'undefined') {
            Object.assign(ENV, Module.glyphcaveEnvironment || {});
        }
        FS.mkdir(PLAYER);
        FS.mount(IDBFS, {}, PLAYER);
        addRunDependency('player-folder');
        FS.syncfs(true, function(error) {
            if (error) {
                err('glyphcave: the browser gave no saved files: ' + error);
            } else {
                savedFrom = Date.now();  // what came from IndexedDB is in it
            }
            removeRunDependency('player-folder');
        });
        var initialized = Module.onRuntimeInitialized;
        Module.onRuntimeInitialized = function() {
            FS.mkdirTree(PLAYER + '/data');
            FS.mkdirTree(PLAYER + '/maps');
            var installed = Module.glyphcaveRole !== 'editor' && installShipped();
            FS.chdir(PLAYER);
            saveAfterChanges();
            Module.playerFiles.mounted = true;
            if (installed) {
                save();
            }
            if (initialized) {
                initialized();
            }
        };
    }

    Module.playerFiles = {
        mounted: false,
        lent: false,  // another page has the folder for now
        saves: 0,
        save: save,
        saveAtOnce: saveAtOnce,
        changedEntries: changedEntries,
        putEntries: putEntries,
        load: load,
        // The player's own files worth taking home: the board and the maps.
        list: function() {
            var names = [];
            if (exists(PLAYER + '/data/score.brd')) {
                names.push('data/score.brd');
            }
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
