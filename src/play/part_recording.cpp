// Each part of the player's game recorded at the input point, from the play state it starts on.
#include "play/part_recording.h"

#include <cstddef>
#include <string>

#include "levels/level_store.h"
#include "platform/platform.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "records/replay_file.h"
#include "records/replay_keeping.h"
#include "records/saved_game.h"
#include "records/sha256.h"
#include "shell/clock_random.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"

namespace glyphcave {

namespace {

// Looks reserved for a part when it starts, so a game of an hour records without growing them.
constexpr size_t RESERVED_LOOKS = 1 << 15;

// Whether a replay taken up goes on into a part that starts at these figures on this map.
bool continues(const Replay& before, const Replay& fresh, uint8_t level, int32_t score) {
    return before.ending == ReplayEnding::SAVED && before.mapPath == fresh.mapPath &&
           before.mapSha256 == fresh.mapSha256 && before.rulesVersion == RULES_VERSION &&
           before.endLevel == level && before.endScore == score &&
           before.segments.size() < static_cast<size_t>(REPLAY_SEGMENTS);
}

}  // namespace

void beginRecordedPart(uint8_t level, int32_t score, uint8_t whips) {
    GameRecording& g = gameRecording;
    const std::string mapBytes = mapFileBytes();
    Replay fresh{};
    fresh.rulesVersion = RULES_VERSION;
    fresh.mapPath = arrival.mapPath;
    fresh.mapSha256 = sha256(reinterpret_cast<const uint8_t*>(mapBytes.data()), mapBytes.size());
    if (g.hasTakenUp && continues(g.takenUp, fresh, level, score)) {
        g.replay = std::move(g.takenUp);
    } else {
        g.replay = std::move(fresh);
    }
    g.takenUp = Replay{};
    g.hasTakenUp = false;
    g.ended = false;
    g.replay.segments.emplace_back();
    ReplaySegment& s = g.replay.segments.back();
    s.startLevel = level;
    s.startScore = score;
    s.startWhips = whips;
    s.whipFrame = gameState.whipFrame;
    s.whipDue = gameState.whipDue;
    s.enemies = enemyTable;
    // A source drawn from beyond what a replay counts is seeded afresh; no game notices.
    if (randomSource.draws >= REPLAY_DRAWS / 2) {
        seedRandom(seedSeconds());
    }
    s.seedWord = randomSource.seedWord;
    s.draws = randomSource.draws;
    s.log.events.reserve(RESERVED_LOOKS * 2);
    s.log.lookSizes.reserve(RESERVED_LOOKS);
    clearKeyboard();
    startRecording(s.log);
    s.startMs = playInput.clockMs;
    g.recording = true;
}

void endRecordedPart() {
    GameRecording& g = gameRecording;
    if (!g.recording) {
        return;
    }
    ReplaySegment& s = g.replay.segments.back();
    s.endMs = playInput.clockMs;
    s.failedSaves = playInput.failedSaves;
    stopRecordingOrReplaying();
    g.recording = false;
    // A part longer than a replay holds is cut at its limit: its replay will not verify.
    if (s.endMs - s.startMs > SEGMENT_MS || s.startMs >= REPLAY_START_MS) {
        s.endMs = s.startMs + SEGMENT_MS;
    }
    if (playEnd == PlayEnd::OVER) {
        g.replay.ending = ReplayEnding::OVER;
        g.replay.endLevel = gameState.level;
        g.replay.endScore = gameState.score;
        g.replay.finished = gameFinished();
    } else {
        g.replay.ending = ReplayEnding::SAVED;
        g.replay.endLevel = arrival.level;
        g.replay.endScore = arrival.score;
        g.replay.finished = false;
    }
    g.replay.name.clear();
}

}  // namespace glyphcave
