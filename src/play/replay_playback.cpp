// Replays played back through the input point, part by part, with the game's own passes.
#include "play/replay_playback.h"

#include <algorithm>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "records/saved_game.h"
#include "shell/clock_random.h"
#include "shell/driven_play.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// A scripted game that its inputs do not end goes on this long after the last of them, so an
// idle player is caught by then on any level an enemy can reach.
constexpr uint64_t SCRIPT_TAIL_MS = 600000;

PlaybackResult result(PlaybackOutcome outcome, const std::string& message) {
    return PlaybackResult{outcome, gameState.level, gameState.score, gameFinished(), message};
}

std::string endText(uint8_t level, int32_t score, bool finished) {
    return "level=" + std::to_string(level) + " score=" + std::to_string(score) +
           " finished=" + (finished ? "1" : "0");
}

// Whether the part played to an end of the kind its replay says: the last part to the recorded
// ending, every other to a save.
bool endedAsRecorded(bool last, ReplayEnding ending) {
    if (!last || ending == ReplayEnding::SAVED) {
        return playEnd == PlayEnd::LEFT || playEnd == PlayEnd::CLOSED;
    }
    return playEnd == PlayEnd::OVER;
}

}  // namespace

void prepareReplayPlayback() {
    setPages(1, 0);
    openTextScreen();
}

void startReplayedPart(const Replay& replay, int part, const std::vector<uint8_t>& mapBytes,
                       bool drawn) {
    const ReplaySegment& s = replay.segments[static_cast<size_t>(part)];
    stopDrivenPlay();
    loadMapBytes(mapBytes.data(), std::min(mapBytes.size(), static_cast<size_t>(MAP_FILE_BYTES)));
    clearKeyboard();
    gameState = GameState{};
    gameState.whipFrame = s.whipFrame;
    gameState.whipDue = s.whipDue;
    enemyTable = s.enemies;
    seedRandomAfter(s.seedWord, s.draws);
    playStopLevel = 0;
    arrival = SavedGame{replay.mapPath, 0, 0, 0, 0};
    startReplaying(s.log, s.startMs, s.endMs, s.failedSaves, drawn);
    setUpGameOn(s.startLevel, s.startScore, s.startWhips);
}

PlaybackResult playBackReplay(const Replay& replay, const std::vector<uint8_t>& mapBytes) {
    if (replay.rulesVersion != RULES_VERSION) {
        return result(PlaybackOutcome::RULES_DIFFERENT, "the replay was made with rules version " +
                                                            std::to_string(replay.rulesVersion) +
                                                            "; this game plays version " +
                                                            std::to_string(RULES_VERSION));
    }
    if (mapDigest(mapBytes) != replay.mapSha256) {
        return result(PlaybackOutcome::MAP_DIFFERENT,
                      "the map is not the one the replay was played on (" + replay.mapPath + ")");
    }
    if (replay.segments.empty()) {
        return result(PlaybackOutcome::DESYNC, "the replay holds no play");
    }
    const size_t parts = replay.segments.size();
    for (size_t part = 0; part < parts; ++part) {
        const bool last = part + 1 == parts;
        if (part > 0) {
            const ReplaySegment& next = replay.segments[part];
            if (next.startLevel != arrival.level || next.startScore != arrival.score ||
                next.startWhips != arrival.whips) {
                return result(PlaybackOutcome::DESYNC,
                              "part " + std::to_string(part + 1) +
                                  " of the replay does not go on from where the part before was "
                                  "saved");
            }
        }
        startReplayedPart(replay, static_cast<int>(part), mapBytes, false);
        runPlayLoop();
        const bool ranOut = playInput.ranOut;
        stopRecordingOrReplaying();
        if (ranOut || !endedAsRecorded(last, replay.ending)) {
            return result(PlaybackOutcome::DESYNC,
                          "the replay falls out of step: part " + std::to_string(part + 1) +
                              " plays to " + (ranOut ? "no end" : "another end") + " on level " +
                              std::to_string(gameState.level) + " with score " +
                              std::to_string(gameState.score));
        }
    }
    PlaybackResult played = result(PlaybackOutcome::PLAYED, "");
    if (replay.ending == ReplayEnding::SAVED) {
        played.level = arrival.level;
        played.score = arrival.score;
        played.finished = false;
    }
    if (played.level != replay.endLevel || played.score != replay.endScore ||
        played.finished != replay.finished) {
        played.outcome = PlaybackOutcome::DESYNC;
        played.message = "the replay falls out of step: it ends with " +
                         endText(replay.endLevel, replay.endScore, replay.finished) +
                         ", its play with " + endText(played.level, played.score, played.finished);
        return played;
    }
    played.message = endText(played.level, played.score, played.finished);
    return played;
}

PlaybackResult verifyReplayFile(const std::string& replayPath, const std::string& mapPath) {
    Replay replay;
    std::string error;
    if (!readReplayFile(replayPath, replay, error)) {
        return PlaybackResult{PlaybackOutcome::UNREADABLE, 0, 0, false, error};
    }
    const std::string map = mapPath.empty() ? replay.mapPath : mapPath;
    FileRead file = readFileStart(map, MAP_FILE_BYTES, false);
    if (!file.read) {
        return PlaybackResult{PlaybackOutcome::MAP_MISSING, 0, 0, false,
                              "cannot read the replay's map " + map +
                                  (file.reason.empty() ? "" : ": " + file.reason)};
    }
    return playBackReplay(replay, file.bytes);
}

std::string playbackLine(const PlaybackResult& result) {
    return result.outcome == PlaybackOutcome::PLAYED ? result.message
                                                     : "glyphcave: " + result.message;
}

Replay recordScriptedGame(const std::vector<uint8_t>& mapBytes, const std::string& mapPath,
                          const std::vector<InputEvent>& inputs, uint32_t seed,
                          const std::string& name, bool saved) {
    Replay replay{};
    replay.rulesVersion = RULES_VERSION;
    replay.mapPath = mapPath;
    replay.mapSha256 = mapDigest(mapBytes);
    replay.segments.emplace_back();
    ReplaySegment& s = replay.segments.back();
    s = ReplaySegment{};
    s.startLevel = 1;
    s.startWhips = START_WHIPS;
    s.seedWord = seed;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (i == 0 || inputs[i].atMs != inputs[i - 1].atMs) {
            s.log.lookSizes.push_back(0);
        }
        ++s.log.lookSizes.back();
        s.log.events.push_back(inputs[i]);
    }
    s.endMs = (inputs.empty() ? 0 : inputs.back().atMs) + SCRIPT_TAIL_MS;
    startReplayedPart(replay, 0, mapBytes, false);
    runPlayLoop();
    // What the game took of the script is the replay; the rest came after its end.
    s.endMs = playInput.clockMs;
    s.log.lookSizes.resize(playInput.nextLook);
    s.log.events.resize(playInput.nextEvent);
    stopRecordingOrReplaying();
    replay.ending = saved ? ReplayEnding::SAVED : ReplayEnding::OVER;
    replay.endLevel = saved ? arrival.level : gameState.level;
    replay.endScore = saved ? arrival.score : gameState.score;
    replay.finished = !saved && gameFinished();
    replay.name = saved ? "" : name;
    return replay;
}

}  // namespace glyphcave
