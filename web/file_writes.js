// Every write of the game and the editor ends in a rename (or an unlink of a recovery file), so
// FS.rename and FS.unlink are wrapped here, once, before the program starts:
// - a file replaced by a rename is gone for good. Emscripten's FS.rename (3.1.6, Debian's) moves
//   the new file over the old one but leaves the old one in its table of names, where it comes
//   back once the new file is unlinked: an older saved game would be offered again after the
//   one taken up is removed, an older recovery file after a save;
// - both names of a rename, and the name unlinked, are told to the player's folder
//   (Module.playerFiles.changed), which keeps them in the browser's storage.
(() => {

    function tell(path) {
        if (Module.playerFiles) {
            Module.playerFiles.changed(path);
        }
    }

    function wrapWrites() {
        // Emscripten's own, called by the wrappers (its optimizer drops a destructuring here).
        const rename = FS.rename;
        const unlink = FS.unlink;
        FS.rename = function(oldPath, newPath) {
            let moved = null;
            let replaced = null;
            try {
                moved = FS.lookupPath(oldPath).node;
                replaced = FS.lookupPath(newPath).node;
            } catch (error) {
                // No file of the new name yet: nothing is replaced.
            }
            const result = rename.apply(FS, arguments);
            if (replaced && replaced !== moved && !FS.isDir(replaced.mode)) {
                FS.hashRemoveNode(replaced);
            }
            tell(oldPath);
            tell(newPath);
            return result;
        };
        FS.unlink = function(path) {
            const result = unlink.apply(FS, arguments);
            tell(path);
            return result;
        };
    }

    Module.preRun = [].concat(Module.preRun || [], [wrapWrites]);
})();
