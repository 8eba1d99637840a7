// The board's side of the game's replays: reading one and playing it to its end headless.
#include "board/board_hash.h"
#include "board/run_check.h"
#include "levels/level_store.h"

namespace glyphcave {

void prepareRunChecks() {}

RunClaim readRunClaim(const std::string& replay) {
    (void)replay;
    return {false, "the body is not a replay of this game", "", {}, "", false};
}

bool replayToEnd(const std::string& replay, const std::string& mapBytes, BoardEntry& end,
                 std::string& error) {
    (void)replay;
    (void)mapBytes;
    end = {};
    error = "the run could not be played back";
    return false;
}

std::string mapKeyOf(const std::string& mapBytes) {
    std::string padded = mapBytes.substr(0, MAP_FILE_BYTES);
    padded.resize(MAP_FILE_BYTES, '\0');
    return sha256Hex(padded);
}

}  // namespace glyphcave
