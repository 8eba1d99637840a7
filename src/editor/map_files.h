// map_files.h -- opening the map to edit and saving it, never leaving it half written
#pragma once

#include <string>

namespace glyphcave {

// Where a map of that name lives: "maps/" + name + ".map".
std::string namedMapFile(const std::string& name);

// Opens the map file at `path` for editing: its bytes fill the level store as the game reads
// them (a short file shows zeros), or, when there is no such file, a new empty map, which is not
// written before it is saved. Editing starts on level 1 with the cursor on its start, the undo
// history empty; a waiting recovery file is offered first. A file that is there but cannot be
// read (a folder, a pipe, no permission) opens nothing and says so.
bool openMap(const std::string& path, const std::string& name);

// Writes the whole map to its file (making the maps folder when it is missing). On success the
// map counts as saved and the session's own recovery file goes (files the user kept stay); on
// failure the file on disk is unchanged, the panel says why and errno holds the reason. Either
// way the outcome is told in the panel.
bool saveOpenMap();

}  // namespace glyphcave
