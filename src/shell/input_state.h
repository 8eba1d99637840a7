// input_state.h -- where play's input comes from now, and whether play's pictures are shown
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace glyphcave {

// Where play's clock and key events come from. LIVE: the machine's, as for the menu and the
// editor. DRIVEN: a driver's (the cave bot, driven_play.h), never presented. RECORDING: the
// machine's keys, on a whole-millisecond clock that moves only when play waits, every look
// logged. REPLAYING: the same clock and looks, from a log.
enum class InputMode : uint8_t { LIVE, DRIVEN, RECORDING, REPLAYING };

// The kinds of a logged input: the platform's key event kinds (KeyEventKind, same values), and a
// request to close the program.
inline constexpr uint8_t INPUT_KINDS = 7;
inline constexpr uint8_t INPUT_CLOSE = 6;

struct InputEvent {
    uint64_t atMs;  // play's clock when the look gave it
    uint8_t kind;   // a KeyEventKind, or INPUT_CLOSE
    uint8_t code;
};

// Every look of one recorded stretch of play that gave play something: its events in order and
// how many each look gave (the events of one look share atMs).
struct InputLog {
    std::vector<InputEvent> events;
    std::vector<uint32_t> lookSizes;
};

// Events one look gives at most; a recorder holds back the rest for the next look.
inline constexpr int LOOK_EVENTS = 4096;

// What a watcher of a replay asked for that play cannot go on from: to leave, to go back by one
// step of the enemies, or to the start of the level. The replay's play then ends as by a close.
enum class WatchAsk : uint8_t { NOTHING, LEAVE, STEP_BACK, LEVEL_START };
inline constexpr int WATCH_SPEEDS[] = {1, 2, 4, 8};
inline constexpr int WATCH_SPEED_COUNT = 4;
inline constexpr int WATCH_LINE_ROW = 37;

// A replay being watched: its pace against the machine's clock, and the watcher's keys, which
// the waits take from the machine themselves (play's keys come from the replay). Set by the
// watcher (replay_watch.h) after startReplaying; reset with the rest.
struct WatchPace {
    bool on;
    int speed;  // index into WATCH_SPEEDS
    bool paused;
    double machineAt;  // the machine's clock when play's clock read clockAt
    uint64_t clockAt;
    uint64_t stepUntil;     // while paused, play goes on without pace up to here
    const float* enemyDue;  // where the game keeps the due time of the enemies' next step
    WatchAsk ask;
};

// Written by the operations of play_input.h only; LIVE at start, and after every recording or
// replay.
struct PlayInput {
    InputMode mode;
    bool drawn;        // REPLAYING: play draws its pictures (watching) or only plays (verifying)
    uint64_t clockMs;  // RECORDING and REPLAYING: play's clock
    double machineOffset;      // RECORDING: the machine's clock minus play's, in seconds
    InputLog* log;             // RECORDING: appended to
    const InputLog* replayed;  // REPLAYING: read from
    size_t nextLook, nextEvent;
    uint64_t endMs;  // REPLAYING: the log's stretch of play ended here; no wait goes beyond it
    bool closeCame;  // RECORDING and REPLAYING: a close request was given, or the log ran out
    bool ranOut;     // REPLAYING: a wait found nothing left to give before the end
    // The events of the looks so far that the keyboard has not taken yet.
    KeyEvent given[LOOK_EVENTS];
    int givenFirst, givenCount;
    // RECORDING: taken from the machine and held back behind a due time, for the next look.
    KeyEvent held[LOOK_EVENTS];
    int heldCount;
    bool closeHeld;
    // How the saves tried in play went: RECORDING counts the failed ones; REPLAYING fails as many
    // as the recording did and lets the next one work.
    uint32_t failedSaves;
    uint32_t savesTried;
    WatchPace watch;
};
extern PlayInput playInput;

// Whether the pages play draws are shown (presentPage), and whether play draws them at all.
bool playPresented();
bool playDrawn();

}  // namespace glyphcave
