// map_selection.h -- PLAY MAP and LOAD MAP: which map file is loaded for the next game
#pragma once

#include <string>

#include "levels/map_folder.h"

namespace glyphcave {

inline constexpr const char* NO_SUCH_MAP_TEXT = "NO SUCH MAP";
// How long "NO SUCH MAP" stays before the menu comes back.
inline constexpr double NO_SUCH_MAP_SECONDS = 1.5;

// Loads the default map and plays one game on it. When it is no regular file, or fails while it
// is read, shows "NO SUCH MAP" in row 1 of a black page for NO_SUCH_MAP_SECONDS instead (a read
// error's reason goes to the standard error stream), and creates nothing. Expects
// work page 1 and visible page 0 and leaves them so.
void playDefaultMap();

// Lists the maps of the maps folder from row 5 down, asks for a map name on the visible page,
// then loads "maps/" + name + ".map", shows the loading screen and plays one game. An empty name
// returns at once. A name that would reach outside the maps folder, or names no regular file,
// shows "NO SUCH MAP" in row 2 for NO_SUCH_MAP_SECONDS and returns; either way no file is opened
// or created. So does a map that fails while it is read, after "made ite here", with the reason
// on the standard error stream. Pages as for playDefaultMap.
void loadNamedMap();

// Loads the map file at `path` and shows the loading screen from the cursor on: "made ite here",
// then level 1's start column and row, then the tile at that start, each line presented. When
// the file cannot be read, only the first line is shown, the reason goes to the standard error
// stream, and the result is false.
bool loadNamedMapFile(const std::string& path);

}  // namespace glyphcave
