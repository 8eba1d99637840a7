// What both pages share: the canvas kept at 4:3 in the largest rectangle the page has, sharp,
// and the program's last word when the tab goes.
// In play on a screen held upright, the playfield and the status lines below it (columns 0..33,
// rows 1..35 of the picture) are shown on their own, larger: the whole picture would be too
// small to read there.
var PLAYFIELD_PART = {width: 272, height: 560};

function fitCanvas() {
    var box = document.getElementById('screen') || document.getElementById('stage');
    var view = document.getElementById('view');
    var canvas = document.getElementById('canvas');
    var part = {width: 800, height: 600};
    // Held upright, the touch controls go under the canvas (the style sheet's body.upright).
    var upright = window.innerHeight > window.innerWidth;
    document.body.classList.toggle('upright', upright);
    var zoomed = !!view && document.body.classList.contains('zoomed') && upright;
    if (zoomed) {
        part = PLAYFIELD_PART;
    }
    // Scaled in the screen's own pixels: a whole factor of them keeps every picture pixel the
    // same size at any device pixel ratio; well above a whole factor, the largest rectangle.
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.min(box.clientWidth * ratio / part.width,
                         box.clientHeight * ratio / part.height);
    var whole = Math.floor(scale);
    if (whole >= 1 && scale - whole < 0.25) {
        scale = whole;
    }
    scale = Math.max(scale, 0.1);
    // Below one screen pixel per picture pixel, whole rows and columns would drop out.
    canvas.classList.toggle('smooth', scale < 1);
    canvas.style.width = Math.floor(800 * scale) / ratio + 'px';
    canvas.style.height = Math.floor(600 * scale) / ratio + 'px';
    if (view) {
        view.classList.toggle('part', zoomed);
        view.style.width = Math.floor(part.width * scale) / ratio + 'px';
        view.style.height = Math.floor(part.height * scale) / ratio + 'px';
    }
}
window.addEventListener('resize', fitCanvas);
window.addEventListener('orientationchange', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);
document.addEventListener('DOMContentLoaded', fitCanvas);
document.addEventListener('contextmenu', function(event) { event.preventDefault(); });
if (window.ResizeObserver) {
    document.addEventListener('DOMContentLoaded', function() {
        var box = document.getElementById('screen') || document.getElementById('stage');
        new ResizeObserver(function() { fitCanvas(); }).observe(box);
    });
}

// What this page's build adds to the addresses of its files ("?v=" and the build's name), so
// that it never loads a file of another build; "" for a page opened from a file.
function buildVersion() {
    var meta = document.querySelector('meta[name="glyphcave-version"]');
    var version = meta ? meta.content : '';
    return /^\?v=[0-9a-f]+$/.test(version) ? version : '';
}
function locateBuildFile(path, prefix) {
    return prefix + path + buildVersion();
}
// The service worker asks which build the open pages run before it lets a build's files go.
if (navigator.serviceWorker && buildVersion()) {
    navigator.serviceWorker.addEventListener('message', function(event) {
        if (event.data && event.data.glyphcaveWhichBuild && event.ports[0]) {
            event.ports[0].postMessage({glyphcaveBuild: buildVersion().substring(3)});
        }
    });
    navigator.serviceWorker.startMessages();
}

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
