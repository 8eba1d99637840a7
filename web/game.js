// The game's page: the game on the canvas, the player's files, the map editor in a frame, and
// the page shown when the game has ended.
var Module = {
    glyphcaveRole: 'game',
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onExit: function() { gameEnded(); },
    glyphcaveRunProgram: runProgram,
    locateFile: locateBuildFile,
    // ?timing writes the game's timing log to timing.trace in the player's folder.
    glyphcaveEnvironment: /[?&]timing\b/.test(location.search)
        ? {GLYPHCAVE_TIMING_TRACE: 'timing.trace'} : {},
};

function gameEnded() {
    Module.playerFiles.save().finally(function() {
        document.getElementById('canvas').hidden = true;
        document.getElementById('ended').hidden = false;
        document.getElementById('again').focus();
        Module.glyphcaveEnded = true;
    });
}

// EDIT MAP: the editor is its own program, so it runs as its own page over the game's canvas,
// on the same files (saved before it starts, read back after it ends). The game waits meanwhile.
function runProgram(path) {
    if (path !== 'map_edit.exe') {
        return Promise.resolve(-1);
    }
    return Module.playerFiles.save().then(function() {
        Module.playerFiles.lent = true;
        return new Promise(function(resolve) {
            var frame = document.createElement('iframe');
            frame.id = 'editor';
            frame.title = 'Map editor';
            frame.allow = 'clipboard-write';
            function ended(event) {
                if (event.source !== frame.contentWindow || !event.data ||
                    !('glyphcaveEditorEnded' in event.data)) {
                    return;
                }
                window.removeEventListener('message', ended);
                frame.remove();
                document.body.classList.remove('editing');
                Module.playerFiles.load().then(function() {
                    Module.playerFiles.lent = false;
                    refreshFiles();
                    window.focus();
                    document.getElementById('canvas').focus();
                    resolve(event.data.glyphcaveEditorEnded | 0);
                });
            }
            window.addEventListener('message', ended);
            frame.addEventListener('load', function() { frame.contentWindow.focus(); });
            frame.src = 'editor.html' + buildVersion();
            document.body.classList.add('editing');
            document.getElementById('stage').appendChild(frame);
        });
    });
}

function note(text) {
    document.getElementById('note').textContent = text;
}

function refreshFiles() {
    var select = document.getElementById('files');
    select.textContent = '';
    Module.playerFiles.list().forEach(function(name) {
        var option = document.createElement('option');
        option.textContent = name;
        select.appendChild(option);
    });
}

function downloadChosen() {
    var name = document.getElementById('files').value;
    if (!name) {
        return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([Module.playerFiles.read(name)]));
    link.download = name.substring(name.lastIndexOf('/') + 1);
    link.click();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
}

var MAP_NAME_RULE = 'a map is NAME.map, NAME of letters, digits, - and _';

// The name made a map's name: "My Cave (1).map", as a browser names a second download, is
// My_Cave_1.map; '' when nothing of it is left.
function legalMapName(name) {
    var stem = name.replace(/\.map$/i, '').replace(/[^A-Za-z0-9_-]+/g, '_')
                   .replace(/^_+|_+$/g, '').substring(0, 100);
    return stem ? stem + '.map' : '';
}

function uploadChosen(event) {
    var file = event.target.files[0];
    event.target.value = '';
    if (!file) {
        return;
    }
    if (/\.replay$/.test(file.name)) {
        file.arrayBuffer().then(function(buffer) {
            return Module.playerFiles.addReplay(new Uint8Array(buffer));
        }).then(function() {
            note(file.name + ' is replays/opened.replay: O on the title screen watches it');
            refreshFiles();
        });
        return;
    }
    var name = file.name;
    if (!/^[A-Za-z0-9_-]+\.map$/.test(name)) {
        var legal = legalMapName(name);
        if (!legal || !window.confirm('"' + name + '" is not a map\'s name: ' + MAP_NAME_RULE +
                                      '. Keep it as ' + legal + '?')) {
            note(MAP_NAME_RULE);
            return;
        }
        name = legal;
    }
    file.arrayBuffer().then(function(buffer) {
        return Module.playerFiles.addMap(name, new Uint8Array(buffer));
    }).then(function(kept) {
        note(kept ? name + ' is in maps/: LOAD MAP plays it' : MAP_NAME_RULE);
        refreshFiles();
    });
}

document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') {
        Module.playerFiles.save();
    }
});
document.addEventListener('DOMContentLoaded', function() {
    document.getElementById('full').addEventListener('click', function(event) {
        event.target.blur();
        var stage = document.getElementById('stage');
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(function() {});
        } else {
            stage.requestFullscreen().catch(function() {});
        }
    });
    document.getElementById('download').addEventListener('click', downloadChosen);
    document.getElementById('files').addEventListener('focus', refreshFiles);
    document.getElementById('upload').addEventListener('change', uploadChosen);
    document.getElementById('again').addEventListener('click', function() { location.reload(); });
    var items = document.getElementById('items');
    var menu = document.getElementById('menu');
    menu.addEventListener('click', function() {
        var open = items.classList.toggle('open');
        menu.setAttribute('aria-expanded', String(open));
    });
    // A choice made in the folded menu closes it.
    items.addEventListener('click', function(event) {
        if (event.target.tagName === 'BUTTON') {
            items.classList.remove('open');
            menu.setAttribute('aria-expanded', 'false');
        }
    });
    document.getElementById('backup').addEventListener('click', backUpFiles);
    document.getElementById('restore').addEventListener('click', function() {
        document.getElementById('restoreFile').click();
    });
    document.getElementById('restoreFile').addEventListener('change', restoreChosen);
    if (window.matchMedia && matchMedia('(pointer: coarse)').matches) {
        document.body.classList.add('touchable');
    }
    window.addEventListener('pointerdown', function(event) {
        if (event.pointerType === 'touch') {
            document.body.classList.add('touchable');
        }
    }, true);
    document.getElementById('canvas').focus();
});
Module.postRun = [refreshFiles];

// Installed or not, the page starts with no network once a service worker has its build; some
// browsers wipe a site's storage after days without a visit unless it asked to keep it.
window.addEventListener('load', function() {
    if (navigator.serviceWorker && buildVersion() && /^https?:$/.test(location.protocol)) {
        navigator.serviceWorker.register('sw.js').catch(function(error) {
            console.warn('glyphcave: the page cannot work offline: ' + error);
        });
    }
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(kept) {
            Module.glyphcaveStorageKept = kept;
        }, function() {});
    }
});
