// map_files.h -- opening the map to edit and saving it, never leaving it half written
#pragma once

#include <string>

namespace glyphcave {

// Opens the map file at `path` for editing: its bytes fill the level store as the game reads
// them (a short file shows zeros), or, when there is no such file, a new empty map, which is not
// written before it is saved. Editing starts on level 1 with the cursor on its start, the undo
// history empty; a waiting recovery file is offered first. A file that is there but cannot be
// read (a folder, a pipe, no permission, a read error) opens nothing and says why.
bool openMap(const std::string& path, const std::string& name);

// How saving the open map ended. True when it was saved.
struct MapSave {
    bool saved;
    bool askedFirst;  // nothing written: the editor asks first (cut a long file, or write over
                      // a change another program saved)
    int error;        // otherwise, on a failure: the errno value behind it, or 0
    explicit operator bool() const { return saved; }
};

// Writes the whole map to its file (making the maps folder when it is missing). On success the
// map counts as saved and the session's own recovery file goes (files the user kept stay); on
// failure the panel says why and what is on disk: the file unchanged, or where its old bytes are
// kept. Either way the outcome is told in the panel. A file longer than a map is cut to
// MAP_FILE_BYTES only with `cutAgreed`; without it nothing is written and the editor asks first
// (CONFIRM_CUT). A file that changed on disk since the map was opened or last saved (another
// editor saved it) is written over only with `overwriteAgreed`; without it nothing is written
// and the editor asks first (CONFIRM_OVERWRITE: overwrite, save as, cancel).
MapSave saveOpenMap(bool cutAgreed = false, bool overwriteAgreed = false);

// What tells one state of the regular file at `path` from another: its inode, length and change
// time; "" when there is no such file.
std::string fileStampOf(const std::string& path);

}  // namespace glyphcave
