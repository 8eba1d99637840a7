// game_flow.h -- the way from the menu through a game and back: the menu, the continue question,
// the game, the end picture and the board, each called from here and none calling back
#pragma once

#include <cstdint>
#include <string>

namespace glyphcave {

inline constexpr const char* MAP_CHANGED_TEXT = "THE MAP HAS CHANGED SINCE THIS GAME WAS SAVED";
inline constexpr const char* SAVED_GAME_BROKEN_TEXT =
    "THE SAVED GAME OF THIS MAP CANNOT BE READ AND IS LEFT AS IT IS";
inline constexpr const char* SAVED_GAME_STUCK_TEXT =
    "THE SAVED GAME CANNOT BE REMOVED, SO IT CANNOT BE TAKEN UP";
// How long a report on a saved game stays, unless a key ends it.
inline constexpr double SAVED_GAME_REPORT_SECONDS = 3.0;

// The program's entry: prepareProgram (start_up.h), then runMenu. Never returns; the menu ends
// the program.
[[noreturn]] void startProgram();

// The program's home, entered once by start-up with work page 1 and visible page 0: loads the
// title picture, the score board and the list of saved games (again after each game), opens
// what the command line asked to open (openRequested), then Space moves the highlight and Enter
// carries out the item. Never returns; QUIT ends the program with status 0. EDIT MAP waits for the
// editor and redraws nothing, unless the editor cannot start: then NO_EDITOR_TEXT, and the menu
// again.
[[noreturn]] void runMenu();

// For the menu, after it first shows the title screen: opens what the command line asked, if
// anything (see openLinkOrFile). True when something was asked, so the menu is shown again.
bool openRequested();
// Opens a link (PAGE#map=NAME:CODE, PAGE#replay=CODE, PAGE#map=NAME:CODE&replay=CODE), a map
// file (PATH/NAME.map) or a replay file (PATH.replay), with work page 1 and visible page 0, and
// leaves them so. What opens nothing (a damaged code, a file that is no map of MAP_FILE_BYTES, a
// name LOAD MAP would refuse, a replay that cannot be read, or whose map is neither with it nor
// in the player's folder as it was played) is told in row 1 of a black page for
// LINK_REFUSAL_SECONDS or until a key, and nothing is written. Otherwise a map that comes with it
// is kept as maps/NAME.map: the same map there already is taken as it is; a different one of
// that name asks first: R replaces it, K keeps both (the new one under the first free NAME-2,
// NAME-3 ..), C or Esc cancels and writes nothing. Then the replay is watched, or without one
// the map is played as LOAD MAP NAME plays it.
void openLinkOrFile(const std::string& target);

// Before a game, both operations below look for the map's saved game (findSavedGame) and make
// the map the one a save belongs to (choosePlayedMap). One that can be taken up is offered in
// a row of the visible page ("CONTINUE YOUR GAME ON LEVEL 37 WITH 3400 POINTS? (Y/N)"), waiting for
// Y or N: Y deletes its file and continues it on its level, with its score and whips; N plays
// from level 1 and keeps it. A file that cannot be removed is reported in the row below and
// nothing is played. A saved game of a changed map (MAP_CHANGED_TEXT) or one that cannot be
// read (SAVED_GAME_BROKEN_TEXT) is reported in that row instead, for SAVED_GAME_REPORT_SECONDS
// or until a key is struck, kept on disk, and a game from level 1 follows.

// Loads the default map and plays one game on it, the offer in row 1 of a black page. When it
// is no regular file, shows "NO SUCH MAP" in row 1 of a black page for NO_SUCH_MAP_SECONDS
// instead, or, when it fails while it is read, MAP_UNREADABLE_TEXT (the reason goes to the
// standard error stream), and creates nothing. Expects work page 1 and visible page 0 and leaves
// them so.
void playDefaultMap();

// Lists the maps of the maps folder from row 5 down, asks for a map name on the visible page,
// then offers the map's saved game in row 2, loads "maps/" + name + ".map", shows the loading
// screen and plays one game. An empty name
// returns at once. A name that would reach outside the maps folder, or names no regular file,
// shows "NO SUCH MAP" in row 2 for NO_SUCH_MAP_SECONDS and returns; either way no file is opened
// or created. A map that fails while it is read shows MAP_UNREADABLE_TEXT there instead, with the
// reason on the standard error stream. Pages as for playDefaultMap.
void loadNamedMap();

// Plays the map at `path` ("maps/" + a name) as LOAD MAP does once its name is typed, on a
// black page: the saved-game offer in row 1, the loading screen, one game. A map that is no
// longer there shows "NO SUCH MAP" in row 1 instead, one that cannot be read
// MAP_UNREADABLE_TEXT. Pages as above.
void playMapAt(const std::string& path);

// Runs one whole game on the map in the level store: playGameFrom level 1 with score 0 and
// START_WHIPS whips. Needs work page 1 and visible page 0.
void playGame();
// Runs one game from the start of `level`: holds close requests, setUpGameOn, runPlayLoop;
// on a close request saves the game and ends the program (releaseCloseRequests); after a
// game that is over, finishGame; after one saved and left, returns at once. A program that ends
// through exit during the play (a lost display) saves the game on its way out, as a close does.
void playGameFrom(uint8_t level, int32_t score, uint8_t whips);

// Shows the end picture, takes the player's name, records the result by recordResult and puts the
// title picture back; then keeps the end picture shown for END_PICTURE_SECONDS, or until a key is
// pressed and released, and discards the keys pressed meanwhile. A close request during the name
// entry takes the name as typed so far; the program ends once the board is written. Called by
// playGame when its loop ends, with work page 1 and visible page 0; leaves them so.
void finishGame();

}  // namespace glyphcave
