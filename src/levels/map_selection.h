// map_selection.h -- PLAY MAP and LOAD MAP: the maps listed, the map file loaded for the next
// game, and NO SUCH MAP
#pragma once

#include <string>

#include "levels/map_folder.h"

namespace glyphcave {

inline constexpr const char* NO_SUCH_MAP_TEXT = "NO SUCH MAP";
// In its place for a map file that is there but fails while it is read.
inline constexpr const char* MAP_UNREADABLE_TEXT = "THIS MAP CANNOT BE READ";
// How long either stays before the menu comes back.
inline constexpr double NO_SUCH_MAP_SECONDS = 1.5;

// The maps of the maps folder that can be typed, one a row from row 5 down, as many as the grid
// holds (names with control bytes left out), each with the levels it plays when its file reads
// and there is room, or "(cannot be read)" when it does not. Gives the names listed, '|' between
// them, for a touch screen to offer.
std::string listMapNames();
// Says on the standard error stream why the map file at `path` cannot be read.
void tellUnreadable(const std::string& path, const std::string& reason);
// Whether the map file at `path` reads whole; a file that is there but fails while it is read is
// told by tellUnreadable.
bool mapReads(const std::string& path);
// "NO SUCH MAP" (or `text`, MAP_UNREADABLE_TEXT) for NO_SUCH_MAP_SECONDS: in row 1 of a black
// page, or in row 2 of the visible page below the typed name (work page 1 and visible page 0
// afterwards).
void showNoSuchMapOnBlack(const char* text = NO_SUCH_MAP_TEXT);
void showNoSuchMapBelowTheName(const char* text = NO_SUCH_MAP_TEXT);

// Loads the map file at `path` and shows the loading screen from the cursor on: "made ite here",
// then level 1's start column and row, then the tile at that start, each line presented. When
// the file cannot be read, only the first line is shown, the reason goes to the standard error
// stream, and the result is false.
bool loadNamedMapFile(const std::string& path);

}  // namespace glyphcave
