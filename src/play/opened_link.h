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

// What opening a link or file leaves to do: whether to play a map, and which.
struct MapToPlay {
    bool play;
    std::string path;  // "maps/" + a name
};
// Opens `target` as openLinkOrFile (game_flow.h) does, up to the game: refuses it, keeps its map,
// or watches its replay, all as said there. Which map is then to be played.
MapToPlay openTarget(const std::string& target);

}  // namespace glyphcave
