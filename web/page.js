// What both pages share, as glyphcavePage: the canvas kept at 4:3 in the largest rectangle the
// page has, sharp; full screen; the build's addresses; and the program's last word when the tab
// goes.
// On window: the game's page calls the editor's frame's.
window.glyphcavePage = (() => {
    'use strict';
    const bridge = Module.glyphcave;
    // In play on a screen held upright, the playfield and the status lines below it (columns
    // 0..33, rows 1..35 of the picture) are shown on their own, larger: the whole picture would
    // be too small to read there.
    const PLAYFIELD_PART = {width: 272, height: 560};

    function fitCanvas() {
        const box = document.getElementById('screen') || document.getElementById('stage');
        const view = document.getElementById('view');
        const canvas = document.getElementById('canvas');
        let part = {width: 800, height: 600};
        // Held upright, the touch controls go under the canvas (the style sheet's body.upright).
        const upright = window.innerHeight > window.innerWidth;
        document.body.classList.toggle('upright', upright);
        const zoomed = !!view && document.body.classList.contains('zoomed') && upright;
        if (zoomed) {
            part = PLAYFIELD_PART;
        }
        // Scaled in the screen's own pixels: a whole factor of them keeps every picture pixel
        // the same size at any device pixel ratio; well above a whole factor, the largest
        // rectangle.
        const ratio = window.devicePixelRatio || 1;
        let scale = Math.min(box.clientWidth * ratio / part.width,
                             box.clientHeight * ratio / part.height);
        const whole = Math.floor(scale);
        if (whole >= 1 && scale - whole < 0.25) {
            scale = whole;
        }
        scale = Math.max(scale, 0.1);
        // Below one screen pixel per picture pixel, whole rows and columns would drop out.
        canvas.classList.toggle('smooth', scale < 1);
        canvas.style.width = `${Math.floor(800 * scale) / ratio}px`;
        canvas.style.height = `${Math.floor(600 * scale) / ratio}px`;
        if (view) {
            view.classList.toggle('part', zoomed);
            view.style.width = `${Math.floor(part.width * scale) / ratio}px`;
            view.style.height = `${Math.floor(part.height * scale) / ratio}px`;
        }
    }
    window.addEventListener('resize', fitCanvas);
    window.addEventListener('orientationchange', fitCanvas);
    document.addEventListener('fullscreenchange', fitCanvas);
    document.addEventListener('DOMContentLoaded', fitCanvas);
    document.addEventListener('contextmenu', (event) => event.preventDefault());
    if (window.ResizeObserver) {
        document.addEventListener('DOMContentLoaded', () => {
            const box = document.getElementById('screen') || document.getElementById('stage');
            new ResizeObserver(() => fitCanvas()).observe(box);
        });
    }

    // Alt+Enter (the program) or the page's button: the page's full screen on or off. Only
    // inside a key or mouse event handler: browsers allow full screen only from a user's
    // gesture.
    function toggleFullScreen() {
        const stage = document.getElementById('stage') || document.getElementById('canvas');
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().catch(() => {});
        }
    }
    bridge.toggleFullScreen = toggleFullScreen;

    // What this page's build adds to the addresses of its files ("?v=" and the build's name),
    // so that it never loads a file of another build; "" for a page opened from a file.
    function buildVersion() {
        const meta = document.querySelector('meta[name="glyphcave-version"]');
        const version = meta ? meta.content : '';
        return /^\?v=[0-9a-f]+$/.test(version) ? version : '';
    }
    // The service worker asks which build the open pages run before it lets a build's files go.
    if (navigator.serviceWorker && buildVersion()) {
        navigator.serviceWorker.addEventListener('message', (event) => {
            if (event.data && event.data.glyphcaveWhichBuild && event.ports[0]) {
                event.ports[0].postMessage({glyphcaveBuild: buildVersion().substring(3)});
            }
        });
        navigator.serviceWorker.startMessages();
    }

    // While the program holds close requests (the editor always, the game during play), the
    // tab going away is one: the program runs on at once, inside this handler, to keep its work
    // (the recovery file, the saved game), and the files are written to the browser's storage.
    // The game's page does it for the editor's frame too, whose own pagehide may come too late
    // for that.
    let closingDone = false;
    function closing() {
        if (closingDone) {
            return;
        }
        closingDone = true;
        if (bridge.holdsClose && Module._glyphcavePageClosing) {
            Module._glyphcavePageClosing();
            if (bridge.wake) {
                bridge.wake();
            }
        }
        if (Module.playerFiles && Module.playerFiles.mounted) {
            Module.playerFiles.saveAtOnce();
        }
    }
    // The game asks nothing as its tab goes, so it keeps its game already at beforeunload, where
    // the page has more time left for the browser's storage than at pagehide.
    window.addEventListener('beforeunload', () => {
        if (bridge.role === 'game' && !document.getElementById('editor')) {
            closing();
        }
    });
    window.addEventListener('pagehide', () => {
        const frame = document.getElementById('editor');
        try {
            const inside = frame && frame.contentWindow;
            if (inside && inside.glyphcavePage && inside.Module && inside.Module.playerFiles) {
                inside.glyphcavePage.closing();
                Module.playerFiles.putEntries(inside.Module.playerFiles.changedEntries());
            }
        } catch (error) {
            // A frame of another origin (a page opened from a file) has only its own pagehide.
        }
        closing();
    });

    // A line for the player in the game's page's bar, also from the editor's frame.
    function note(text) {
        const pages = [document];
        try {
            if (window.parent !== window) {
                pages.push(window.parent.document);
            }
        } catch (error) {
            // A frame of another origin has only its own console.
        }
        for (const page of pages) {
            const line = page.getElementById('note');
            if (line) {
                line.textContent = text;
                return;
            }
        }
    }
    bridge.note = note;

    return {
        fitCanvas,
        toggleFullScreen,
        buildVersion,
        // Module.locateFile: the build's own copy of every file the program loads.
        locateBuildFile: (path, prefix) => prefix + path + buildVersion(),
        closing,
        note,
    };
})();
