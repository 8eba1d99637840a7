// What both pages share: the canvas kept at 4:3 in the largest rectangle the page has, sharp,
// and the program's last word when the tab goes.
function fitCanvas() {
    var stage = document.getElementById('stage');
    var canvas = document.getElementById('canvas');
    var scale = Math.min(stage.clientWidth / 800, stage.clientHeight / 600);
    // A whole factor keeps every pixel the same size; below it, the largest rectangle.
    var whole = Math.floor(scale);
    if (whole >= 1 && scale - whole < 0.25) {
        scale = whole;
    }
    scale = Math.max(scale, 0.1);
    canvas.style.width = Math.floor(800 * scale) + 'px';
    canvas.style.height = Math.floor(600 * scale) + 'px';
}
window.addEventListener('resize', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);
document.addEventListener('DOMContentLoaded', fitCanvas);
document.addEventListener('contextmenu', function(event) { event.preventDefault(); });

// While the program holds close requests (the editor always, the game during play), the tab
// going away is one: the program runs on at once, inside this handler, to keep its work (the
// recovery file, the saved game), and the files are written to the browser's storage. The game's
// page does it for the editor's frame too, whose own pagehide may come too late for that.
var closingDone = false;
function pageClosing() {
    if (closingDone) {
        return;
    }
    closingDone = true;
    if (window.Module && Module.glyphcaveHoldsClose && Module._glyphcavePageClosing) {
        Module._glyphcavePageClosing();
        if (Module.glyphcaveWake) {
            Module.glyphcaveWake();
        }
    }
    if (window.Module && Module.playerFiles && Module.playerFiles.mounted) {
        Module.playerFiles.saveAtOnce();
    }
}
// The game asks nothing as its tab goes, so it keeps its game already at beforeunload, where
// the page has more time left for the browser's storage than at pagehide.
window.addEventListener('beforeunload', function() {
    if (window.Module && Module.glyphcaveRole === 'game' && !document.getElementById('editor')) {
        pageClosing();
    }
});
window.addEventListener('pagehide', function() {
    var frame = document.getElementById('editor');
    try {
        var inside = frame && frame.contentWindow;
        if (inside && inside.pageClosing && inside.Module && inside.Module.playerFiles) {
            inside.pageClosing();
            Module.playerFiles.putEntries(inside.Module.playerFiles.changedEntries());
        }
    } catch (error) {
        // A frame of another origin (a page opened from a file) has only its own pagehide.
    }
    pageClosing();
});
