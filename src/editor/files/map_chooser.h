// map_chooser.h -- the list of maps the editor starts with
#pragma once

#include <string>
#include <vector>

namespace glyphcave {

// The maps there are to choose from: "data/default.map" when it is there, then every
// "maps/*.map" in name order.
std::vector<std::string> mapPathsToChoose();
// What a listed map plays, as LOAD MAP's list says it: "(5 levels)"; "(cannot be read)" for a
// map file that does not read whole.
std::string playedLevelsNote(const std::string& path);
// The notes of a list of maps, one for each.
std::vector<std::string> playedLevelsNotes(const std::vector<std::string>& paths);
// Shows the chooser: the maps above (also a map never saved that has a recovery file) and a
// last line for a new map. Keeps the highlight where it was, held to the list.
void openChooser();
// The highlighted line: opens its map, or for the last line asks for a new map's name.
void chooseHighlightedMap();
// A typed name for a new map: opens maps/NAME.map (also when it is there already); anything
// but a valid name is refused in the chooser's message line.
void chooseNewMapName(const std::string& name);
// The line that refuses `name` as a map's name (its first 40 bytes quoted) and says the rule.
std::string refusedMapName(const std::string& name);

// Closes the open map: the editor ends when it was started with the map's name, otherwise the
// chooser comes back. Unsaved changes are lost; ask first.
void leaveMap();

}  // namespace glyphcave
