// fsync in the browser: the file is in memory, and every write of the game and the editor ends
// in a rename, after which the renamed file is written to IndexedDB (player_files.js).
// Emscripten's own fsync writes the whole folder to IndexedDB and sleeps until it is done; a
// write that the closing tab interrupts there would never reach its rename, so this one returns
// at once. (A library's functions are written as functions: Emscripten copies their text.)
mergeInto(LibraryManager.library, {
    fd_sync: function(fd) {
        return 0;
    },
});
