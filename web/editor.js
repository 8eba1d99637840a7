// The map editor's page, in a frame over the game's canvas: started as EDIT MAP starts it (one
// empty argument), and when it ends it tells the game's page, with its files saved.
var Module = {
    glyphcaveRole: 'editor',
    arguments: [''],
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onExit: function(status) { editorEnded(status); },
    locateFile: locateBuildFile,
};
var editorDone = false;

function editorEnded(status) {
    if (editorDone) {
        return;
    }
    editorDone = true;
    Module.playerFiles.save().then(function() {
        if (window.parent !== window) {
            // A page opened from a file has no origin of its own to name.
            var origin = location.protocol === 'file:' ? '*' : location.origin;
            window.parent.postMessage({glyphcaveEditorEnded: status}, origin);
        }
    });
}

// While the editor is open the browser asks before the tab goes; when it goes, the editor keeps
// unsaved work in its recovery file (page.js), as closing its window does on the desktop.
window.addEventListener('beforeunload', function(event) {
    if (Module.glyphcaveHoldsClose && !editorDone) {
        event.preventDefault();
        event.returnValue = '';
    }
});
window.addEventListener('load', function() {
    document.getElementById('canvas').focus();
});
