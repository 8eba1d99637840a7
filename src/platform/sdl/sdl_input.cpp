// The SDL backend's input: keys by position, typed text in code page 437, the mouse in text
// cells, the window's focus and close request, and the idle wait of the game's polling loops.
#include <SDL.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/close_hold.h"
#include "platform/code_page_437.h"
#include "platform/event_ring.h"
#include "platform/full_screen_key.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_shared.h"

namespace glyphcave {
namespace {

constexpr int MAX_WHEEL_STEPS = 8;
constexpr uint8_t HELD_BUTTONS_MASK = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK;
// Room kept free before taking another SDL event: one text input carries up to 32 bytes.
constexpr int EVENT_ROOM = 40;
constexpr Uint32 FOCUS_WAIT_MS = 10;
// The game asks for events in tight loops; asking the X server more often than this costs a core.
constexpr double PUMP_SECONDS = 0.00025;
// How close to the loop's own due time a wait no longer presents a changed picture.
constexpr double PRESENT_HOLD_SECONDS = 0.002;
// How long a wait for an event lasts when no event can ever come (no display).
constexpr double BLIND_WAIT_SECONDS = 0.1;
// A wait for a far due time wakes after this at the latest and looks again.
constexpr double MAX_WAIT_SECONDS = 3600;

// Keyboard events waiting for the game, and what the window's focus allows. Kept for the run.
struct Keys {
    EventRing<KeyEvent> queue;
    Uint64 lastPump = 0;
    bool hadFocus = false;
    bool focusLost = false;
    bool ctrlHeld = false;  // as of the last key event, so text sent with Ctrl is told apart
    FullScreenKeys<SDL_NUM_SCANCODES> fullScreen;
    SDL_Scancode keypadPending = SDL_SCANCODE_UNKNOWN;  // a keypad digit not yet typed
};

// Mouse events waiting for the map editor. Kept for the run.
struct Mouse {
    EventRing<MouseEvent> queue;
    bool arrived = false;  // an event came since the last wait for events
};

Keys keys;
Mouse mouse;

Uint64 ticksNow() {
    return SDL_GetPerformanceCounter();
}

void sleepSeconds(double seconds) {
    if (seconds <= 0) {
        return;
    }
    timespec pause{};
    pause.tv_sec = static_cast<time_t>(seconds);
    pause.tv_nsec = static_cast<long>((seconds - static_cast<double>(pause.tv_sec)) * 1e9);
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

void pushEvent(KeyEventKind kind, uint8_t code) {
    pushUnlessFull(keys.queue, {kind, code});
}

void pushMouse(MouseEventKind kind, uint8_t button, int8_t wheel, int x, int y) {
    sdl::CellPosition cell = sdl::cellUnderPointer(x, y);
    mouse.arrived = true;
    // Mouse events nobody reads (the game never does) make room for new ones, oldest first.
    pushOverOldest(mouse.queue, {kind, button, wheel, cell.row, cell.col});
}

void mouseButton(const SDL_MouseButtonEvent& button, MouseEventKind kind) {
    if (button.button == SDL_BUTTON_LEFT || button.button == SDL_BUTTON_MIDDLE ||
        button.button == SDL_BUTTON_RIGHT) {
        pushMouse(kind, button.button, 0, button.x, button.y);
    }
}

void mouseWheel(const SDL_MouseWheelEvent& wheel) {
    int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    steps = std::clamp(steps, -MAX_WHEEL_STEPS, MAX_WHEEL_STEPS);
    for (int i = 0; i < std::abs(steps); ++i) {
        pushMouse(MouseEventKind::WHEEL, 0, steps > 0 ? 1 : -1, wheel.mouseX, wheel.mouseY);
    }
}

void hangUpAsQuit(int) {
    raise(SIGTERM);
}

// The game's files are always written whole (temporary file, then rename), so ending here is safe.
void quitProgram() {
    if (!keepCloseRequest(machineClose)) {
        std::exit(0);
    }
}

// Text input arrives as UTF-8: every character that code page 437 has becomes a typed byte.
void typeText(const char* text) {
    const std::string_view bytes(text);
    for (size_t at = 0; at < bytes.size();) {
        char32_t character = 0;
        int code = nextUtf8(bytes, at, character) ? typedByteFor(character) : -1;
        if (code >= 0) {
            pushEvent(KeyEventKind::TYPED_BYTE, static_cast<uint8_t>(code));
        }
    }
}

void flushKeypadPending() {
    if (keys.keypadPending != SDL_SCANCODE_UNKNOWN) {
        pushEvent(KeyEventKind::TYPED_KEY, sdl::pcScanCode(keys.keypadPending));
        keys.keypadPending = SDL_SCANCODE_UNKNOWN;
    }
}

void keyPressed(const SDL_KeyboardEvent& key) {
    keys.ctrlHeld = (key.keysym.mod & KMOD_CTRL) != 0;
    SDL_Scancode position = key.keysym.scancode;
    if (position < 0 || position >= SDL_NUM_SCANCODES) {
        return;
    }
    bool enter = position == SDL_SCANCODE_RETURN || position == SDL_SCANCODE_KP_ENTER;
    switch (fullScreenPress(keys.fullScreen, position, enter && (key.keysym.mod & KMOD_ALT),
                            key.repeat != 0)) {
        case KeyPress::SWITCH:
            sdl::toggleFullScreen();
            return;
        case KeyPress::SWALLOWED:
            return;
        case KeyPress::FOR_GAME:
            break;
    }
    uint8_t scan = sdl::pcScanCode(position);
    if (scan == sdl::NO_SCAN_CODE) {
        return;
    }
    if (!key.repeat) {
        pushEvent(KeyEventKind::KEY_DOWN, scan);
    }
    const SDL_Keycode letter = key.keysym.sym;
    if (keys.ctrlHeld && sdl::typedBySelf(position) == sdl::TypedBySelf::NOTHING &&
        letter >= SDLK_a && letter <= SDLK_z) {
        pushEvent(KeyEventKind::CTRL_LETTER, static_cast<uint8_t>(letter));
        return;  // Ctrl shortcuts follow the letter the layout puts on the key
    }
    switch (keys.ctrlHeld ? sdl::typedWithCtrl(position) : sdl::typedBySelf(position)) {
        case sdl::TypedBySelf::BYTE:
            pushEvent(KeyEventKind::TYPED_BYTE, sdl::controlByte(position));
            break;
        case sdl::TypedBySelf::KEY:
            pushEvent(KeyEventKind::TYPED_KEY, scan);
            break;
        case sdl::TypedBySelf::KEY_OR_TEXT:
            // SDL sends the digit's text right behind its key press, from the same X event.
            keys.keypadPending = position;
            break;
        case sdl::TypedBySelf::NOTHING:
            break;
    }
}

void keyReleased(const SDL_KeyboardEvent& key) {
    keys.ctrlHeld = (key.keysym.mod & KMOD_CTRL) != 0;
    SDL_Scancode position = key.keysym.scancode;
    if (position < 0 || position >= SDL_NUM_SCANCODES) {
        return;
    }
    if (fullScreenRelease(keys.fullScreen, position)) {
        return;
    }
    uint8_t scan = sdl::pcScanCode(position);
    if (scan != sdl::NO_SCAN_CODE) {
        pushEvent(KeyEventKind::KEY_UP, scan);
    }
}

void windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            keys.hadFocus = true;
            keys.focusLost = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pushEvent(KeyEventKind::ALL_KEYS_UP, 0);
            // Before the window first had focus (Xvfb without a window manager may never give
            // it), a loss means nothing and the game must not stand still.
            keys.focusLost = keys.hadFocus;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            sdl::presentNow();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitProgram();
            break;
        default:
            break;
    }
}

void handleEvent(const SDL_Event& event) {
    if (event.type != SDL_TEXTINPUT) {
        flushKeypadPending();
    }
    if (sdl::padEvent(event)) {
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            quitProgram();
            break;
        case SDL_KEYDOWN:
            keyPressed(event.key);
            break;
        case SDL_KEYUP:
            keyReleased(event.key);
            break;
        case SDL_TEXTINPUT:
            keys.keypadPending = SDL_SCANCODE_UNKNOWN;
            if (!keys.ctrlHeld) {  // the key press already gave its entry
                typeText(event.text.text);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouseButton(event.button, MouseEventKind::BUTTON_DOWN);
            break;
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button, MouseEventKind::BUTTON_UP);
            break;
        case SDL_MOUSEMOTION:
            pushMouse(MouseEventKind::MOVE,
                      static_cast<uint8_t>(event.motion.state & HELD_BUTTONS_MASK), 0,
                      event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            mouseWheel(event.wheel);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
            sdl::presentNow();
            break;
        case SDL_RENDER_DEVICE_RESET:
            sdl::texturesLost();
            break;
        default:
            break;
    }
}

void pumpEvents() {
    sdl::startPads();
    SDL_Event event;
    while (keys.queue.count <= EVENT_RING_SIZE - EVENT_ROOM && SDL_PollEvent(&event)) {
        handleEvent(event);
    }
    flushKeypadPending();
}

}  // namespace

namespace sdl {

void pushKeyEvent(const KeyEvent& event) {
    pushEvent(event.kind, event.code);
}

}  // namespace sdl

bool nextKeyEvent(KeyEvent& event) {
    if (!sdl::videoReady()) {
        return false;
    }
    static const auto pumpTicks =
        static_cast<Uint64>(static_cast<double>(SDL_GetPerformanceFrequency()) * PUMP_SECONDS);
    if (keys.queue.count == 0 && ticksNow() - keys.lastPump >= pumpTicks) {
        pumpEvents();
        keys.lastPump = ticksNow();
    }
    sdl::presentIfDue();
    // The game stands still while the window has no focus, showing what it last drew.
    while (keys.queue.count == 0 && keys.focusLost && !closeWaiting(machineClose)) {
        SDL_Event waited;
        if (SDL_WaitEventTimeout(&waited, FOCUS_WAIT_MS)) {
            handleEvent(waited);
            pumpEvents();
        }
        sdl::presentIfDue();
    }
    return takeOldest(keys.queue, event);
}

bool nextMouseEvent(MouseEvent& event) {
    if (!sdl::videoReady()) {
        return false;
    }
    if (mouse.queue.count == 0) {
        pumpEvents();
    }
    return takeOldest(mouse.queue, event);
}

void waitForEvent(double untilSeconds) {
    if (!std::isfinite(untilSeconds)) {
        untilSeconds = -1;  // no due time: until an event
    }
    if (!sdl::videoReady()) {
        // Running blind: no event can come, so only time passes.
        double left = untilSeconds < 0 ? BLIND_WAIT_SECONDS : untilSeconds - clockSeconds();
        sleepSeconds(std::min(left, BLIND_WAIT_SECONDS));
        return;
    }
    // Mouse events that came since the last wait count once; unread ones do not keep waking it,
    // since the game never reads them. A close request held ends every wait.
    if (keys.queue.count > 0 || mouse.arrived || closeWaiting(machineClose)) {
        mouse.arrived = false;
        return;
    }
    while (true) {
        double now = clockSeconds();
        double left = untilSeconds < 0 ? -1 : untilSeconds - now;
        if (untilSeconds >= 0 && left <= 0) {
            return;
        }
        // A present takes a while on a large screen; one due just before the loop's own due
        // time waits until after it, so the whip frame is not late for it.
        if (left < 0 || left > PRESENT_HOLD_SECONDS) {
            sdl::presentIfDue();
        }
        double present = sdl::secondsUntilPresent();
        if (present >= 0 && (left < 0 || present < left - PRESENT_HOLD_SECONDS)) {
            left = std::max(present, 0.0);
        }
        // SDL waits in whole milliseconds; the last fraction is slept more finely, deaf to
        // events for under a millisecond.
        int milliseconds =
            left < 0 ? -1 : static_cast<int>(std::min(left, MAX_WAIT_SECONDS) * 1000);
        if (milliseconds == 0) {
            sleepSeconds(left);
            continue;
        }
        SDL_Event event;
        int got =
            milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds);
        if (got) {
            handleEvent(event);
            pumpEvents();
            keys.lastPump = ticksNow();
            mouse.arrived = false;
            return;
        }
    }
}

void holdCloseRequests() {
    machineClose.held = true;
    // SDL turns SIGTERM into a quit request, which wakes its waits; a hang-up goes the same way.
    // A hang-up ignored on purpose (nohup) stays ignored.
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction hangUp {};
        hangUp.sa_handler = hangUpAsQuit;
        sigemptyset(&hangUp.sa_mask);
        sigaction(SIGHUP, &hangUp, nullptr);
    }
}

void releaseCloseRequests() {
    if (endCloseHold(machineClose)) {
        std::exit(0);
    }
}

}  // namespace glyphcave
