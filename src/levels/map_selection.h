// map_selection.h -- PLAY MAP and LOAD MAP: which map file is loaded for the next game
#pragma once

#include <string>

#include "levels/map_folder.h"

namespace glyphcave {

inline constexpr const char* NO_SUCH_MAP_TEXT = "NO SUCH MAP";
// How long "NO SUCH MAP" stays before the menu comes back.
inline constexpr double NO_SUCH_MAP_SECONDS = 1.5;

inline constexpr const char* MAP_CHANGED_TEXT = "THE MAP HAS CHANGED SINCE THIS GAME WAS SAVED";
inline constexpr const char* SAVED_GAME_BROKEN_TEXT =
    "THE SAVED GAME OF THIS MAP CANNOT BE READ AND IS LEFT AS IT IS";
inline constexpr const char* SAVED_GAME_STUCK_TEXT =
    "THE SAVED GAME CANNOT BE REMOVED, SO IT CANNOT BE TAKEN UP";
// How long a report on a saved game stays, unless a key ends it.
inline constexpr double SAVED_GAME_REPORT_SECONDS = 3.0;

// Before a game, both operations below look for the map's saved game (findSavedGame) and make
// the map the one a save belongs to (choosePlayedMap). One that can be taken up is offered in
// a row of the visible page ("CONTINUE YOUR GAME ON LEVEL 37 WITH 3400 POINTS? (Y/N)"), waiting for
// Y or N: Y deletes its file and continues it on its level, with its score and whips; N plays
// from level 1 and keeps it. A file that cannot be removed is reported in the row below and
// nothing is played. A saved game of a changed map (MAP_CHANGED_TEXT) or one that cannot be
// read (SAVED_GAME_BROKEN_TEXT) is reported in that row instead, for SAVED_GAME_REPORT_SECONDS
// or until a key is struck, kept on disk, and a game from level 1 follows.

// Loads the default map and plays one game on it, the offer in row 1 of a black page. When it
// is no regular file, or fails while it is read, shows "NO SUCH MAP" in row 1 of a black page
// for NO_SUCH_MAP_SECONDS instead (a read error's reason goes to the standard error stream), and
// creates nothing. Expects work page 1 and visible page 0 and leaves them so.
void playDefaultMap();

// Lists the maps of the maps folder from row 5 down, asks for a map name on the visible page,
// then offers the map's saved game in row 2, loads "maps/" + name + ".map", shows the loading
// screen and plays one game. An empty name
// returns at once. A name that would reach outside the maps folder, or names no regular file,
// shows "NO SUCH MAP" in row 2 for NO_SUCH_MAP_SECONDS and returns; either way no file is opened
// or created. So does a map that fails while it is read, with the reason on the standard error
// stream. Pages as for playDefaultMap.
void loadNamedMap();

// Plays the map at `path` ("maps/" + a name) as LOAD MAP does once its name is typed, on a
// black page: the saved-game offer in row 1, the loading screen, one game. A map that is no
// longer there or cannot be read shows "NO SUCH MAP" in row 1 instead. Pages as above.
void playMapAt(const std::string& path);

// Loads the map file at `path` and shows the loading screen from the cursor on: "made ite here",
// then level 1's start column and row, then the tile at that start, each line presented. When
// the file cannot be read, only the first line is shown, the reason goes to the standard error
// stream, and the result is false.
bool loadNamedMapFile(const std::string& path);

}  // namespace glyphcave
