// Recording the player's games part by part, and the replay files of the game's folder.
#include "records/replay_keeping.h"

#include <sys/stat.h>
#include <cstdio>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "records/saved_game.h"
#include "records/score_board.h"
#include "shell/clock_random.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"

namespace glyphcave {

GameRecording gameRecording;

namespace {

// Looks reserved for a part when it starts, so a game of an hour records without growing them.
constexpr size_t RESERVED_LOOKS = 1 << 15;

bool writeReplay(const std::string& path, const Replay& replay) {
    const std::vector<uint8_t> bytes = replayBytes(replay);
    return static_cast<bool>(writeFileAtomically(path, std::string(bytes.begin(), bytes.end())));
}

void makeFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        ::mkdir(path.substr(0, slash).c_str(), 0777);  // an existing folder is fine
    }
}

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

std::string savedReplayPath(const std::string& mapPath) {
    std::string path = savedGamePath(mapPath);
    const std::string extension = SAVED_GAME_EXTENSION;
    if (path.size() < extension.size()) {
        return "";
    }
    return path.substr(0, path.size() - extension.size()) + ".replay";
}

bool keepSavedReplay() {
    const std::string path = savedReplayPath(gameRecording.replay.mapPath);
    if (path.empty()) {
        return false;
    }
    makeFolderOf(path);
    return writeReplay(path, gameRecording.replay);
}

void takeUpSavedReplay(const std::string& mapPath) {
    GameRecording& g = gameRecording;
    const std::string path = savedReplayPath(mapPath);
    std::string error;
    g.hasTakenUp = !path.empty() && readReplayFile(path, g.takenUp, error);
    if (!path.empty()) {
        std::remove(path.c_str());
    }
}

void keepEndedReplay(const std::string& name) {
    GameRecording& g = gameRecording;
    if (g.recording || g.replay.segments.empty() || g.replay.ending != ReplayEnding::OVER) {
        return;
    }
    g.replay.name = name.substr(0, REPLAY_NAME_BYTES);
    g.ended = true;
    makeFolderOf(LAST_REPLAY_PATH);
    if (!writeReplay(LAST_REPLAY_PATH, g.replay)) {
        std::fprintf(stderr, "glyphcave: cannot write %s\n", LAST_REPLAY_PATH);
    }
}

std::string boardReplayPath(int entry) {
    const std::string board = SCORE_BOARD_PATH;
    const size_t dot = board.rfind('.');
    return board.substr(0, dot) + "-" + std::to_string(entry + 1) + ".replay";
}

void keepBoardReplay(int rank) {
    GameRecording& g = gameRecording;
    if (rank < 0 || rank >= SCORE_ENTRIES) {
        g.ended = false;
        return;
    }
    for (int entry = SCORE_ENTRIES - 1; entry > rank; --entry) {
        const std::string above = boardReplayPath(entry - 1);
        if (std::rename(above.c_str(), boardReplayPath(entry).c_str()) != 0) {
            std::remove(boardReplayPath(entry).c_str());  // the entry that moved down had none
        }
    }
    if (!g.ended || !writeReplay(boardReplayPath(rank), g.replay)) {
        std::remove(boardReplayPath(rank).c_str());
    }
    g.ended = false;
}

void resetReplayKeepingForTest() {
    gameRecording = GameRecording{};
}

}  // namespace glyphcave
