// The map editor's page, in a frame over the game's canvas: started as EDIT MAP starts it (one
// empty argument), and when it ends it tells the game's page, with its files saved.
(() => {
    'use strict';
    const bridge = Module.glyphcave;
    let editorDone = false;

    function editorEnded(status) {
        if (editorDone) {
            return;
        }
        editorDone = true;
        Module.playerFiles.save().then(() => {
            if (window.parent !== window) {
                // A page opened from a file has no origin of its own to name.
                const origin = location.protocol === 'file:' ? '*' : location.origin;
                window.parent.postMessage({glyphcaveEditorEnded: status}, origin);
            }
        });
    }

    Object.assign(Module, {
        arguments: [''],
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onExit: (status) => editorEnded(status),
        locateFile: glyphcavePage.locateBuildFile,
    });
    bridge.role = 'editor';

    // While the editor is open the browser asks before the tab goes; when it goes, the editor
    // keeps unsaved work in its recovery file (page.js), as closing its window does on the
    // desktop.
    window.addEventListener('beforeunload', (event) => {
        if (bridge.holdsClose && !editorDone) {
            event.preventDefault();
            event.returnValue = '';
        }
    });
    window.addEventListener('load', () => document.getElementById('canvas').focus());
})();
