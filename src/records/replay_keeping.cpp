// Recording the player's games part by part, and the replay files of the game's folder.
#include "records/replay_keeping.h"

#include <sys/stat.h>
#include <cstdio>

#include "records/saved_game.h"
#include "shell/file_access.h"

namespace glyphcave {

GameRecording gameRecording;

namespace {

void makeFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        ::mkdir(path.substr(0, slash).c_str(), 0777);  // an existing folder is fine
    }
}

}  // namespace

bool writeReplay(const std::string& path, const Replay& replay) {
    const std::vector<uint8_t> bytes = replayBytes(replay);
    return static_cast<bool>(writeFileAtomically(path, std::string(bytes.begin(), bytes.end())));
}

std::string savedReplayPath(const std::string& mapPath) {
    return savedReplayPath(mapPath, 1);
}

std::string savedReplayPath(const std::string& mapPath, int number) {
    std::string path = savedGamePath(mapPath, number);
    const std::string extension = SAVED_GAME_EXTENSION;
    if (path.size() < extension.size()) {
        return "";
    }
    return path.substr(0, path.size() - extension.size()) + ".replay";
}

bool keepSavedReplay() {
    const std::string& mapPath = gameRecording.replay.mapPath;
    // The saved game just written is where a save of it goes now: every name before holds a
    // better game.
    const int number = mapPath == arrival.mapPath ? saveNumberFor(arrival) : 1;
    const std::string path = savedReplayPath(mapPath, number);
    if (path.empty()) {
        return false;
    }
    makeFolderOf(path);
    return writeReplay(path, gameRecording.replay);
}

void takeUpSavedReplay(const std::string& mapPath) {
    takeUpSavedReplay(mapPath, 1);
}

void takeUpSavedReplay(const std::string& mapPath, int number) {
    GameRecording& g = gameRecording;
    const std::string path = savedReplayPath(mapPath, number);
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

void resetReplayKeepingForTest() {
    gameRecording = GameRecording{};
}

}  // namespace glyphcave
