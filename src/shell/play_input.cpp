// Play's clock, key events and waits, from the machine, a driver, a recording or a replay.
#include "shell/play_input.h"

#include <cmath>
#include <limits>
#include <string>

#include "shell/driven_play.h"
#include "shell/key_codes.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr uint64_t NO_STOP = std::numeric_limits<uint64_t>::max();

bool timed() {
    return playInput.mode == InputMode::RECORDING || playInput.mode == InputMode::REPLAYING;
}

void give(KeyEvent event) {
    PlayInput& p = playInput;
    if (p.givenCount == LOOK_EVENTS) {
        return;  // never at a wait: the keyboard takes every event before it waits
    }
    p.given[(p.givenFirst + p.givenCount) % LOOK_EVENTS] = event;
    ++p.givenCount;
}

// The machine's clock as play's, in whole milliseconds, never behind play's.
uint64_t machineMs() {
    const double seconds = clockSeconds() - playInput.machineOffset;
    const double ms = std::floor(seconds * 1000);
    return ms <= static_cast<double>(playInput.clockMs) ? playInput.clockMs
                                                        : static_cast<uint64_t>(ms);
}

// Play's clock reaches a due time `stop`; when the machine is later than that, play's clock
// takes up from here, as the game's due times always have, rather than racing to catch up.
void reachStop(uint64_t stop) {
    PlayInput& p = playInput;
    if (machineMs() > stop) {
        p.machineOffset = clockSeconds() - static_cast<double>(stop) / 1000;
    }
    p.clockMs = stop;
}

void takeMachineEvents() {
    PlayInput& p = playInput;
    KeyEvent event;
    // A focus loss comes last in its look: the platform waits for the focus at the next take.
    while (p.heldCount < LOOK_EVENTS && nextKeyEvent(event)) {
        p.held[p.heldCount++] = event;
        if (event.kind == KeyEventKind::ALL_KEYS_UP) {
            break;
        }
    }
    p.closeHeld = p.closeHeld || closeRequested();
}

void recordLook(uint64_t stop) {
    PlayInput& p = playInput;
    while (true) {
        if (p.heldCount == 0 && !p.closeHeld) {
            takeMachineEvents();
        }
        const uint64_t now = machineMs();
        if (p.heldCount > 0 || p.closeHeld) {
            if (stop <= now) {
                reachStop(stop);  // the keys wait for the next look
                return;
            }
            p.clockMs = now;
            const uint32_t size = static_cast<uint32_t>(p.heldCount) + (p.closeHeld ? 1 : 0);
            for (int i = 0; i < p.heldCount; ++i) {
                give(p.held[i]);
                p.log->events.push_back(
                    {now, static_cast<uint8_t>(p.held[i].kind), p.held[i].code});
            }
            if (p.closeHeld) {
                p.log->events.push_back({now, INPUT_CLOSE, 0});
                p.closeCame = true;
            }
            p.log->lookSizes.push_back(size);
            p.heldCount = 0;
            p.closeHeld = false;
            return;
        }
        if (stop != NO_STOP && now >= stop) {
            reachStop(stop);
            return;
        }
        waitForEvent(stop == NO_STOP ? -1
                                     : playInput.machineOffset + static_cast<double>(stop) / 1000);
    }
}

void replayLook(uint64_t stop) {
    PlayInput& p = playInput;
    const InputLog& log = *p.replayed;
    if (p.nextLook < log.lookSizes.size() && p.nextEvent < log.events.size()) {
        const uint64_t at = log.events[p.nextEvent].atMs;
        if (at < stop) {
            const uint32_t size = log.lookSizes[p.nextLook++];
            if (at < p.clockMs || p.nextEvent + size > log.events.size()) {
                p.ranOut = p.closeCame = true;  // no recording goes back in time
                return;
            }
            p.clockMs = at;
            for (uint32_t i = 0; i < size; ++i) {
                const InputEvent& e = log.events[p.nextEvent++];
                if (e.kind == INPUT_CLOSE) {
                    p.closeCame = true;
                } else {
                    give({static_cast<KeyEventKind>(e.kind), e.code});
                }
            }
            return;
        }
    }
    if (stop != NO_STOP && stop <= p.endMs) {
        p.clockMs = stop;
        return;
    }
    p.ranOut = p.closeCame = true;
}

// The watcher's line under the playfield while paused; the game's page and cursor as they were.
void showWatchLine() {
    const TextScreen screen = textScreen;
    setColor(0xFFFFFF, 0x000000);
    locate(WATCH_LINE_ROW, 1);
    const std::string line = "PAUSED " + std::to_string(WATCH_SPEEDS[playInput.watch.speed]) +
                             "X   SPACE: GO ON   TAB: SPEED   RIGHT/LEFT: STEP   HOME: LEVEL "
                             "START   ESC: BACK";
    printText(line, END_NONE);
    presentPage();
    textScreen = screen;
}

void restartPace() {
    playInput.watch.machineAt = clockSeconds();
    playInput.watch.clockAt = playInput.clockMs;
}

void takeWatcherKeys() {
    WatchPace& w = playInput.watch;
    KeyEvent event;
    while (w.ask == WatchAsk::NOTHING && nextKeyEvent(event)) {
        if (event.kind != KeyEventKind::KEY_DOWN) {
            continue;
        }
        switch (event.code) {
            case KEY_ESCAPE:
                w.ask = WatchAsk::LEAVE;
                break;
            case KEY_SPACE:
            case KEY_P:
            case KEY_PAUSE:
                w.paused = !w.paused;
                restartPace();
                break;
            case KEY_TAB:
                w.speed = (w.speed + 1) % WATCH_SPEED_COUNT;
                restartPace();
                break;
            case KEY_RIGHT:
                if (w.paused && w.enemyDue != nullptr) {
                    w.stepUntil = stopAfter(*w.enemyDue, playInput.clockMs);
                }
                break;
            case KEY_LEFT:
                if (w.paused) {
                    w.ask = WatchAsk::STEP_BACK;
                }
                break;
            case KEY_HOME:
            case KEY_PAGE_UP:
                w.ask = WatchAsk::LEVEL_START;
                break;
            default:
                break;
        }
    }
}

// Waits until the machine's clock, at the watcher's speed, reaches play's next stop `stopMs`,
// taking the watcher's keys meanwhile. False when the watcher asked for something play cannot
// go on from.
bool keepPace(uint64_t stopMs) {
    WatchPace& w = playInput.watch;
    bool lineShown = false;
    while (true) {
        takeWatcherKeys();
        if (w.ask != WatchAsk::NOTHING) {
            return false;
        }
        if (w.paused) {
            if (playInput.clockMs < w.stepUntil) {
                return true;
            }
            if (!lineShown) {
                showWatchLine();
                lineShown = true;
            }
            waitForEvent(-1);
            continue;
        }
        const double due =
            w.machineAt + static_cast<double>(stopMs - w.clockAt) / 1000 / WATCH_SPEEDS[w.speed];
        if (clockSeconds() >= due) {
            return true;
        }
        waitForEvent(due);
    }
}

// Where the replay's next look or due time stops play's clock.
uint64_t nextReplayStop(uint64_t stop) {
    const InputLog& log = *playInput.replayed;
    if (playInput.nextLook < log.lookSizes.size() && playInput.nextEvent < log.events.size()) {
        const uint64_t at = log.events[playInput.nextEvent].atMs;
        return at < stop ? at : stop;
    }
    return stop;
}

}  // namespace

uint64_t stopAfter(double seconds, uint64_t afterMs) {
    if (!(seconds < 1e15)) {
        return NO_STOP;  // NaN or beyond any clock
    }
    uint64_t stop = afterMs + 1;
    if (seconds >= static_cast<double>(stop) / 1000) {
        double ms = std::floor(seconds * 1000);
        stop = static_cast<uint64_t>(ms);
        // The product may round either way; the stop is the first whole millisecond past.
        while (static_cast<double>(stop) / 1000 <= seconds) {
            ++stop;
        }
        while (stop > afterMs + 1 && static_cast<double>(stop - 1) / 1000 > seconds) {
            --stop;
        }
    }
    return stop;
}

double playClock() {
    if (drivenPlay.on) {
        return drivenPlay.clock;
    }
    return timed() ? static_cast<double>(playInput.clockMs) / 1000 : clockSeconds();
}

bool takePlayEvent(KeyEvent& event) {
    if (drivenPlay.on) {
        return nextDrivenEvent(event);
    }
    if (!timed()) {
        return nextKeyEvent(event);
    }
    PlayInput& p = playInput;
    if (p.givenCount == 0) {
        return false;
    }
    event = p.given[p.givenFirst];
    p.givenFirst = (p.givenFirst + 1) % LOOK_EVENTS;
    --p.givenCount;
    return true;
}

void waitInPlay(double untilSeconds) {
    if (drivenPlay.on) {
        waitDriven();
        return;
    }
    if (!timed()) {
        waitForEvent(untilSeconds);
        return;
    }
    PlayInput& p = playInput;
    if (p.closeCame) {
        ++p.clockMs;  // play only winds up now
        return;
    }
    const uint64_t stop = untilSeconds < 0 ? NO_STOP : stopAfter(untilSeconds, p.clockMs);
    if (p.mode == InputMode::RECORDING) {
        recordLook(stop);
        return;
    }
    if (p.watch.on) {
        const uint64_t next = nextReplayStop(stop);
        if (next != NO_STOP && next <= p.endMs && !keepPace(next)) {
            p.closeCame = true;  // play winds up; the watcher takes it from there
            return;
        }
    }
    replayLook(stop);
}

bool playCloseRequested() {
    return timed() && !drivenPlay.on ? playInput.closeCame : closeRequested();
}

void startRecording(InputLog& log) {
    PlayInput& p = playInput;
    p = PlayInput{};
    p.mode = InputMode::RECORDING;
    p.log = &log;
    const double ms = std::floor(clockSeconds() * 1000);
    p.clockMs = ms > 0 ? static_cast<uint64_t>(ms) : 0;
}

void startReplaying(const InputLog& log, uint64_t startMs, uint64_t endMs, uint32_t failedSaves,
                    bool drawn) {
    PlayInput& p = playInput;
    p = PlayInput{};
    p.mode = InputMode::REPLAYING;
    p.replayed = &log;
    p.clockMs = startMs;
    p.endMs = endMs;
    p.drawn = drawn;
    p.failedSaves = failedSaves;
}

void noteSaveTried(bool worked) {
    if (playInput.mode == InputMode::RECORDING && !worked) {
        ++playInput.failedSaves;
    }
}

bool replayedSaveWorks() {
    return ++playInput.savesTried > playInput.failedSaves;
}

void stopRecordingOrReplaying() {
    playInput = PlayInput{};
}

void resetPlayInputForTest() {
    playInput = PlayInput{};
}

}  // namespace glyphcave
