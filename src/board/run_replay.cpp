// The board's side of the game's replays: reading one and playing it to its end headless.
#include "board/run_check.h"

namespace glyphcave {

RunClaim readRunClaim(const std::string& replay) {
    (void)replay;
    return {false, "the body is not a replay of this game", "", {}};
}

bool replayToEnd(const std::string& replay, const std::string& mapBytes, BoardEntry& end,
                 std::string& error) {
    (void)replay;
    (void)mapBytes;
    end = {};
    error = "the run could not be played back";
    return false;
}

}  // namespace glyphcave
