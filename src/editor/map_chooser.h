// map_chooser.h -- the list of maps the editor starts with, and the names a new map may have
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace glyphcave {

// Letters, digits, '-' and '_' only, at least one and at most MAP_NAME_LIMIT: such a name always
// stays inside maps/, and its file and the file's temporary twin always fit a file name.
inline constexpr size_t MAP_NAME_LIMIT = 100;
bool isValidMapName(const std::string& name);

// The maps there are to choose from: "data/default.map" when it is there, then every
// "maps/*.map" in name order.
std::vector<std::string> mapPathsToChoose();
// Shows the chooser: the maps above (also a map never saved that has a recovery file) and a
// last line for a new map. Keeps the highlight where it was, held to the list.
void openChooser();
// The highlighted line: opens its map, or for the last line asks for a new map's name.
void chooseHighlightedMap();
// A typed name for a new map: opens maps/NAME.map (also when it is there already); anything
// but a valid name is refused in the chooser's message line.
void chooseNewMapName(const std::string& name);

}  // namespace glyphcave
