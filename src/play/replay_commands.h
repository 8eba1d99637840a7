// replay_commands.h -- the game's two commands on replay files: verify one, watch one
#pragma once

namespace glyphcave {

// Whether the arguments ask for a replay command: the first is "--verify" or "--watch".
bool isReplayCommand(int argc, const char* const* argv);

// `--verify FILE [--map MAPFILE]`: plays the replay without a window with the map found in the
// working folder (its own map path) or MAPFILE, prints "level=L score=S finished=0|1" and
// returns 0; otherwise one line "glyphcave: ..." on the standard error stream and 1.
int runVerifyCommand(int argc, const char* const* argv);

}  // namespace glyphcave
