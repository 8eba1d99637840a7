// map_selection.h -- PLAY MAP and LOAD MAP: which map file is loaded for the next game
#pragma once

#include <string>

namespace glyphcave {

inline constexpr const char* DEFAULT_MAP_PATH = "data/default.map";
inline constexpr const char* MAP_FOLDER = "maps/";
inline constexpr const char* MAP_EXTENSION = ".map";

// Loads the default map and plays one game on it. Expects work page 1 and visible page 0 and
// leaves them so.
void playDefaultMap();

// Asks for a map name on the visible page, then loads "maps/" + name + ".map", shows the
// loading screen and plays one game. An empty name, or one that would reach outside the maps
// folder, returns at once with no file opened or created. Pages as for playDefaultMap.
void loadNamedMap();

// Loads the map file at `path` and shows the loading screen from the cursor on: "made ite here",
// then level 1's start column and row, then the tile at that start, each line presented.
void loadNamedMapFile(const std::string& path);

// The path of the named map, or "" for a name that is empty, absolute or holds a ".."
// component.
std::string namedMapPath(const std::string& name);

}  // namespace glyphcave
