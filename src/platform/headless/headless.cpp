// The test backend: a simulated clock, a script of key and mouse events, and a record of what
// was shown.
#include "platform/headless/headless.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/close_hold.h"
#include "platform/ring_picture.h"

namespace glyphcave {
namespace {

// An event and the clock reading from which nextKeyEvent may hand it out. queueEvent never lets
// these readings fall along the queue, so looking at the front one is enough.
struct ScheduledEvent {
    KeyEvent event;
    double atSeconds;
};

struct ScheduledMouseEvent {
    MouseEvent event;
    double atSeconds;
};

struct HeadlessState {
    double clock = 0;
    double seed = 0;
    double idleStep = 0.001;
    double deadline = 3600;
    bool displayOpen = true;
    std::deque<ScheduledEvent> events;
    std::deque<ScheduledMouseEvent> mouseEvents;
    const uint32_t* shown = nullptr;
    int shownTopLine = 0;
    int shows = 0;
    int beeps = 0;
    int runResult = -1;
    std::string runPath;
    int runs = 0;
    std::string clipboard;
    std::string pageAddress;
    CloseHold close;
    double closeAt = -1;  // when the test's close request comes; -1 for never
    Asking asking = Asking::KEYS;
    std::string choices;
    std::deque<BoardReply> boardReplies;
    std::vector<headless::BoardRequest> boardRequests;
    std::string pageBoard;
};

// The whole backend shares this one object, so a script, setting or count left by one test carries
// into the next unless resetHeadless replaces it.
HeadlessState state;

// The test's close request comes once the clock reaches its time; one that nothing holds ends
// the program, as the desktop's does.
void takeCloseRequest() {
    if (state.closeAt >= 0 && state.clock >= state.closeAt) {
        state.closeAt = -1;
        if (!keepCloseRequest(state.close)) {
            throw headless::ProgramClosed{};
        }
    }
}

}  // namespace

void openDisplay(bool) {}

bool displayOpen() {
    return state.displayOpen;
}

void showPicture(const uint32_t* pixels, int topLine) {
    state.shown = pixels;
    state.shownTopLine = topLine;
    ++state.shows;
}

bool nextKeyEvent(KeyEvent& event) {
    takeCloseRequest();
    if (state.events.empty() || state.events.front().atSeconds > state.clock) {
        return false;
    }
    event = state.events.front().event;
    state.events.pop_front();
    return true;
}

bool nextMouseEvent(MouseEvent& event) {
    if (state.mouseEvents.empty() || state.mouseEvents.front().atSeconds > state.clock) {
        return false;
    }
    event = state.mouseEvents.front().event;
    state.mouseEvents.pop_front();
    return true;
}

double clockSeconds() {
    return state.clock;
}

double seedSeconds() {
    return state.seed;
}

void waitForEvent(double untilSeconds) {
    double next = untilSeconds < 0 ? state.deadline + 1 : untilSeconds;
    if (!state.events.empty()) {
        next = std::min(next, state.events.front().atSeconds);
    }
    if (!state.mouseEvents.empty()) {
        next = std::min(next, state.mouseEvents.front().atSeconds);
    }
    takeCloseRequest();
    // A close request wakes the program like an event.
    if (state.closeAt > state.clock) {
        next = std::min(next, state.closeAt);
    }
    if (next <= state.clock) {
        bool eventWaiting =
            (!state.events.empty() && state.events.front().atSeconds <= state.clock) ||
            (!state.mouseEvents.empty() && state.mouseEvents.front().atSeconds <= state.clock);
        if (eventWaiting) {
            return;
        }
        next = state.clock + state.idleStep;
    }
    if (next > state.deadline) {
        state.clock = state.deadline;
        throw headless::DeadlineReached{};
    }
    state.clock = next;
    takeCloseRequest();
}

void holdCloseRequests() {
    state.close.held = true;
}

void releaseCloseRequests() {
    if (state.close.held) {
        takeCloseRequest();
        if (endCloseHold(state.close)) {
            throw headless::ProgramClosed{};
        }
    }
}

bool closeRequested() {
    if (state.close.held) {
        takeCloseRequest();
    }
    return closeWaiting(state.close);
}

void dismissCloseRequest() {
    closeRequested();
    state.close.wanted = false;
}

void beep() {
    ++state.beeps;
}

void askFor(Asking asking, const char* choices) {
    state.asking = asking;
    state.choices = choices ? choices : "";
}

// One program alone: nothing shared to wait for.
void beginSharedChange(const char*) {}

void endSharedChange(const char*) {}

int runAndWait(const char* path) {
    state.runPath = path;
    ++state.runs;
    return state.runResult;
}

void putOnClipboard(const std::string& text) {
    state.clipboard = text;
}

std::string pageAddress() {
    return state.pageAddress;
}

BoardReply askWorldBoard(const std::string& address, const std::string& method,
                         const std::string& path, const std::string& body) {
    state.boardRequests.push_back({address, method, path, body});
    if (state.boardReplies.empty()) {
        return {0, ""};
    }
    BoardReply reply = state.boardReplies.front();
    state.boardReplies.pop_front();
    return reply;
}

std::string pageBoardAddress() {
    return state.pageBoard;
}

namespace headless {

void resetHeadless() {
    state = HeadlessState{};
}

void setClock(double seconds) {
    state.clock = seconds;
}
void advanceClock(double seconds) {
    state.clock += seconds;
}
void setSeedSeconds(double seconds) {
    state.seed = seconds;
}
void setIdleStep(double seconds) {
    state.idleStep = seconds;
}
void setDisplayOpen(bool open) {
    state.displayOpen = open;
}

void requestClose(double atSeconds) {
    state.close.wanted = false;  // the one request of the test: a new time replaces the old
    state.closeAt = atSeconds < 0 ? state.clock : atSeconds;
}

void setDeadline(double seconds) {
    state.deadline = seconds;
}

void queueEvent(KeyEvent event, double atSeconds) {
    double at = atSeconds < 0 ? state.clock : atSeconds;
    // An event asked for at 3.0 behind one at 5.0 is moved to 5.0.
    if (!state.events.empty() && state.events.back().atSeconds > at) {
        at = state.events.back().atSeconds;  // the script stays in order
    }
    state.events.push_back({event, at});
}

void queueMouseEvent(MouseEvent event, double atSeconds) {
    double at = atSeconds < 0 ? state.clock : atSeconds;
    if (!state.mouseEvents.empty() && state.mouseEvents.back().atSeconds > at) {
        at = state.mouseEvents.back().atSeconds;
    }
    state.mouseEvents.push_back({event, at});
}

void queueKeyDown(uint8_t scanCode, double atSeconds) {
    queueEvent({KeyEventKind::KEY_DOWN, scanCode}, atSeconds);
}

void queueKeyUp(uint8_t scanCode, double atSeconds) {
    queueEvent({KeyEventKind::KEY_UP, scanCode}, atSeconds);
}

void queueTypedByte(uint8_t byte, double atSeconds) {
    queueEvent({KeyEventKind::TYPED_BYTE, byte}, atSeconds);
}

void queueTypedKey(uint8_t scanCode, double atSeconds) {
    queueEvent({KeyEventKind::TYPED_KEY, scanCode}, atSeconds);
}

void queueCtrlLetter(uint8_t scanCode, char letter, double atSeconds, double holdSeconds) {
    // Fixed once, so the release is counted from a real reading: -1 + 0.05 would still be negative
    // and read as now, losing the hold time.
    double at = atSeconds < 0 ? state.clock : atSeconds;
    queueKeyDown(scanCode, at);
    queueEvent({KeyEventKind::CTRL_LETTER, static_cast<uint8_t>(letter)}, at);
    queueKeyUp(scanCode, at + holdSeconds);
}

void queueKeyStroke(uint8_t scanCode, int typed, double atSeconds, double holdSeconds) {
    double at = atSeconds < 0 ? state.clock : atSeconds;
    queueKeyDown(scanCode, at);
    if (typed >= 0) {
        queueTypedByte(static_cast<uint8_t>(typed), at);
    } else {
        queueTypedKey(scanCode, at);
    }
    // The release is queued at once, so a stroke asked for before it is pushed back to it: after a
    // release at 1.05, a press asked for at 1.02 comes at 1.05.
    queueKeyUp(scanCode, at + holdSeconds);
}

void queueTypedText(const std::string& text, double atSeconds, double gapSeconds) {
    double at = atSeconds < 0 ? state.clock : atSeconds;
    for (char c : text) {
        auto byte = static_cast<uint8_t>(c);
        // Enter and Space by their own keys, so held-key waits see them too.
        uint8_t scan = byte == 13 ? 28 : byte == 32 ? 57 : 30;
        // Held for half the gap, each key is up before the next goes down: with 0.06, down at 0,
        // up at 0.03, next down at 0.06.
        queueKeyStroke(scan, byte, at, gapSeconds / 2);
        at += gapSeconds;
    }
}

int pendingEvents() {
    return static_cast<int>(state.events.size());
}

const uint32_t* shownPicture() {
    static uint32_t picture[SURFACE_PIXELS];
    if (state.shown == nullptr) {
        return nullptr;
    }
    // As the window shows it.
    std::copy(state.shown, state.shown + SURFACE_PIXELS, picture);
    unwrapPicture(picture, ringTopLine(state.shownTopLine));
    return picture;
}
int showCount() {
    return state.shows;
}
int beepCount() {
    return state.beeps;
}

void setRunResult(int status) {
    state.runResult = status;
}
const std::string& lastRunPath() {
    return state.runPath;
}
const std::string& clipboardText() {
    return state.clipboard;
}

void setPageAddress(const std::string& address) {
    state.pageAddress = address;
}

Asking asking() {
    return state.asking;
}

const std::string& askedChoices() {
    return state.choices;
}

int runCount() {
    return state.runs;
}

void queueBoardReply(int status, const std::string& body) {
    state.boardReplies.push_back({status, body});
}
const std::vector<BoardRequest>& boardRequests() {
    return state.boardRequests;
}
void setPageBoardAddress(const std::string& address) {
    state.pageBoard = address;
}

}  // namespace headless
}  // namespace glyphcave
