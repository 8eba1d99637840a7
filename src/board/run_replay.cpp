// The board's side of the game's replays: reading one and playing it to its end headless.
#include <vector>

#include "board/run_check.h"
#include "levels/level_store.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "records/sha256.h"

namespace glyphcave {

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

void prepareRunChecks() {
    prepareReplayPlayback();
}

RunClaim readRunClaim(const std::string& body) {
    Replay replay;
    std::string error;
    if (!readReplay(bytesOf(body), replay, error)) {
        return {false, "the body is not a replay of this game: " + error, "", {}, "", false};
    }
    // The name is not played back, so two runs that differ in their name alone are one run.
    Replay nameless = replay;
    nameless.name.clear();
    const std::vector<uint8_t> key = replayBytes(nameless);
    return {true,
            "",
            sha256Hex(replay.mapSha256),
            {replay.name, replay.endLevel, replay.endScore, replay.finished},
            sha256Hex(sha256(key.data(), key.size())),
            replay.ending == ReplayEnding::SAVED};
}

bool replayToEnd(const std::string& body, const std::string& mapBytes, BoardEntry& end,
                 std::string& error) {
    Replay replay;
    end = {};
    if (!readReplay(bytesOf(body), replay, error)) {
        return false;
    }
    PlaybackResult result = playBackReplay(replay, bytesOf(mapBytes));
    end = {replay.name, result.level, result.score, result.finished};
    if (result.outcome != PlaybackOutcome::PLAYED) {
        error = result.message;
        return false;
    }
    return true;
}

std::string mapKeyOf(const std::string& mapBytes) {
    return sha256Hex(mapDigest(bytesOf(mapBytes)));
}

}  // namespace glyphcave
