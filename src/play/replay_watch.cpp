// Watching a replay: the game's own passes at the watcher's pace, with a mark at each level's
// start to wind back to.
#include "play/replay_watch.h"

#include <cstring>
#include <limits>
#include <memory>

#include "levels/level_store.h"
#include "platform/platform.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/play_state.h"
#include "play/playfield_view.h"
#include "play/replay_playback.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"

namespace glyphcave {

std::string watchAsked;

namespace {

constexpr double REFUSAL_SECONDS = 4;

// Where the watcher can wind back to: the first pass boundary of a level, with everything play
// and the input point held then.
struct WatchMark {
    size_t part;
    uint8_t level;
    uint32_t steps;  // pursuitSteps then
    PlayState play;
    Keyboard keys;
    PlayInput input;
};

struct Watch {
    const Replay& replay;
    const std::vector<uint8_t>& map;
    size_t part;
    std::vector<std::unique_ptr<WatchMark>> marks;  // in the order of play
};

void takeMark(Watch& w) {
    for (const auto& mark : w.marks) {
        if (mark->part == w.part && mark->level == gameState.level) {
            return;
        }
    }
    auto mark = std::make_unique<WatchMark>();
    mark->part = w.part;
    mark->level = gameState.level;
    mark->steps = pursuitSteps;
    capturePlayState(mark->play);
    std::memcpy(static_cast<void*>(&mark->keys), &keyboard, sizeof keyboard);
    std::memcpy(static_cast<void*>(&mark->input), &playInput, sizeof playInput);
    w.marks.push_back(std::move(mark));
}

// Puts play back to a mark, the watcher's pace as it is now.
void putBack(Watch& w, const WatchMark& mark) {
    const WatchPace pace = playInput.watch;
    restorePlayState(mark.play);
    std::memcpy(static_cast<void*>(&keyboard), &mark.keys, sizeof keyboard);
    std::memcpy(static_cast<void*>(&playInput), &mark.input, sizeof playInput);
    playInput.watch = pace;
    playInput.watch.ask = WatchAsk::NOTHING;
    playInput.watch.stepUntil = 0;  // a step asked before winding back is not taken again
    pursuitSteps = mark.steps;
    w.part = mark.part;
}

// The last mark at or before where play stands; for `earlier`, the one before it when play has
// not moved on from it.
const WatchMark* markBack(const Watch& w, bool earlier) {
    const WatchMark* found = nullptr;
    const WatchMark* before = nullptr;
    for (const auto& mark : w.marks) {
        if (mark->part > w.part || (mark->part == w.part && mark->level > gameState.level)) {
            break;
        }
        before = found;
        found = mark.get();
    }
    if (earlier && found != nullptr && found->steps == pursuitSteps && before != nullptr) {
        return before;
    }
    return found;
}

// Plays on, undrawn and without pace, until the enemies have taken `steps` steps in all; then
// draws where play stands.
void playUpTo(uint32_t steps) {
    const WatchPace pace = playInput.watch;
    playInput.watch.on = false;
    playInput.drawn = false;
    while (pursuitSteps < steps && playPass()) {
    }
    playInput.watch = pace;
    playInput.watch.machineAt = clockSeconds();
    playInput.watch.clockAt = playInput.clockMs;
    playInput.drawn = true;
    drawPlayfield();
}

void startPart(Watch& w, size_t part) {
    const WatchPace pace = playInput.watch;
    w.part = part;
    startReplayedPart(w.replay, static_cast<int>(part), w.map, true);
    playInput.watch = pace;
    playInput.watch.on = true;
    playInput.watch.enemyDue = &gameState.enemyDue;
    playInput.watch.machineAt = clockSeconds();
    playInput.watch.clockAt = playInput.clockMs;
    takeMark(w);
}

void showRefusal(const std::string& line) {
    setColor(WHITE, BLACK);
    clearScreen();
    printText(line.substr(0, SCREEN_COLUMNS), END_NONE);
    presentPage();
    waitForKeyStroke(secondsNow() + REFUSAL_SECONDS, ALL_KEYS_LET_GO);
}

}  // namespace

bool watchRequested() {
    if (watchAsked.empty()) {
        return false;
    }
    const std::string path = watchAsked;
    watchAsked.clear();
    watchReplayFile(path);
    return true;
}

void watchReplay(const Replay& replay, const std::vector<uint8_t>& mapBytes) {
    static PlayState before;
    capturePlayState(before);
    Watch w{replay, mapBytes, 0, {}};
    playInput.watch = WatchPace{};
    startPart(w, 0);
    bool shownToTheEnd = false;
    while (true) {
        const uint8_t level = gameState.level;
        const bool goesOn = playPass();
        const WatchAsk ask = playInput.watch.ask;
        if (ask == WatchAsk::LEAVE) {
            break;
        }
        if (ask == WatchAsk::LEVEL_START || ask == WatchAsk::STEP_BACK) {
            const uint32_t steps = pursuitSteps;
            const WatchMark* mark = markBack(w, ask == WatchAsk::LEVEL_START);
            if (mark != nullptr) {
                putBack(w, *mark);
                playUpTo(ask == WatchAsk::STEP_BACK && steps > mark->steps ? steps - 1 : 0);
            }
            continue;
        }
        if (!goesOn) {
            if (w.part + 1 < replay.segments.size()) {
                startPart(w, w.part + 1);
                continue;
            }
            shownToTheEnd = true;
            break;
        }
        if (gameState.level != level) {
            takeMark(w);
        }
    }
    stopRecordingOrReplaying();
    clearKeyboard();
    if (shownToTheEnd) {
        waitForKeyStroke(std::numeric_limits<double>::infinity(), ALL_KEYS_LET_GO);
    }
    restorePlayState(before);
    clearKeyboard();
}

void watchReplayFile(const std::string& path) {
    Replay replay;
    std::string error;
    if (!readReplayFile(path, replay, error)) {
        showRefusal(error);
        return;
    }
    FileRead map = readFileStart(replay.mapPath, MAP_FILE_BYTES, false);
    if (!map.read) {
        showRefusal("cannot read the replay's map " + replay.mapPath);
        return;
    }
    if (mapDigest(map.bytes) != replay.mapSha256) {
        showRefusal("the map is not the one the replay was played on (" + replay.mapPath + ")");
        return;
    }
    if (replay.rulesVersion != RULES_VERSION) {
        showRefusal("the replay was made with rules version " +
                    std::to_string(replay.rulesVersion));
        return;
    }
    watchReplay(replay, map.bytes);
}

}  // namespace glyphcave
