// A file replaced by a rename is gone for good. Emscripten's FS.rename (3.1.6, Debian's) moves
// the new file over the old one but leaves the old one in its table of names, where it comes
// back once the new file is unlinked: an older saved game would be offered again after the one
// taken up is removed, an older recovery file after a save. Every write of the game and the
// editor ends in such a rename, so the old file's entry is taken out after each one.
(function() {
    function forgetReplacedFiles() {
        var rename = FS.rename;
        FS.rename = function(oldPath, newPath) {
            var moved = null;
            var replaced = null;
            try {
                moved = FS.lookupPath(oldPath).node;
                replaced = FS.lookupPath(newPath).node;
            } catch (error) {
                // No file of the new name yet: nothing is replaced.
            }
            var result = rename.apply(FS, arguments);
            if (replaced && replaced !== moved && !FS.isDir(replaced.mode)) {
                FS.hashRemoveNode(replaced);
            }
            return result;
        };
    }
    Module.preRun = [].concat(Module.preRun || [], [forgetReplacedFiles]);
})();
