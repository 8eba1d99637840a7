// opened_link.h -- what the game was started to open (a link, a .map or .replay file) and
// opening it from the title screen: keeping the map in maps/ and playing it, or watching the
// replay
#pragma once

#include <string>

namespace glyphcave {

inline constexpr const char* OPEN_OPTION = "--open";
// How long a link that opens nothing is told, unless a key ends it.
inline constexpr double LINK_REFUSAL_SECONDS = 3.0;

// What the command line asked to open; written once by takeProgramArguments, taken (and
// emptied) by openRequested.
struct OpenRequest {
    std::string target;  // a link, a path of a .map or .replay file, or "" for nothing
};
extern OpenRequest openRequest;

// Reads the command line: nothing, or "--open" and one link or file. False for anything else
// (the caller says how to start the game and stops).
bool takeProgramArguments(int argc, const char* const* argv);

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

}  // namespace glyphcave
