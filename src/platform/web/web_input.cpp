// The browser backend's input: keys by position, typed characters in code page 437, the mouse in
// text cells, the page's focus and close, and the waits of the game's polling loops, which
// sleep through Asyncify until a browser event or a timer wakes them.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/close_hold.h"
#include "platform/code_page_437.h"
#include "platform/event_ring.h"
#include "platform/full_screen_key.h"
#include "platform/platform.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_shared.h"

namespace glyphcave {
namespace {

// Room kept for a key press's own events; a press beyond it is dropped whole.
constexpr int EVENT_ROOM = 4;
// How long the game may run without sleeping before the browser gets a turn.
constexpr double BUSY_SECONDS = 0.05;

// Keyboard events waiting for the game, and what the page's focus allows. Kept for the run.
struct Keys {
    EventRing<KeyEvent> queue;
    bool focusLost = false;
    FullScreenKeys<128> fullScreen;
};

// Mouse events waiting for the map editor. Kept for the run.
struct Mouse {
    EventRing<MouseEvent> queue;
    bool arrived = false;  // an event came since the last wait for events
};

Keys keys;
Mouse mouse;
bool listening = false;
double lastWake = 0;

// clang-format off
EM_JS(void, sleepInBrowser, (double milliseconds), {
    Asyncify.handleSleep((wakeUp) => {
        let done = false;
        let timer = 0;
        const finish = () => {
            if (done) {
                return;
            }
            done = true;
            Module.glyphcave.wake = null;
            clearTimeout(timer);
            Module.glyphcave.resume(wakeUp, 0);
        };
        // Whole milliseconds up: a timer that fires early makes the game wait again for the
        // rest, which the browser stretches to 4 ms for timers set from timers.
        if (milliseconds >= 0) {
            timer = setTimeout(finish, Math.ceil(milliseconds));
        }
        Module.glyphcave.wake = finish;
    });
});

EM_JS(void, wakeSoon, (), {
    const wake = Module.glyphcave.wake;
    if (wake) {
        queueMicrotask(wake);
    }
});

// The page asks the program to keep its work when the tab goes while this is set.
EM_JS(void, announceHeldClose, (bool held), {
    Module.glyphcave.holdsClose = held;
});

EM_JS(bool, pageHasFocus, (), {
    return document.hasFocus();
});
// clang-format on

void pushEvent(KeyEventKind kind, uint8_t code) {
    pushUnlessFull(keys.queue, {kind, code});
    web::wakeWaiter();
}

void pushMouse(MouseEventKind kind, uint8_t button, int8_t wheel, double x, double y) {
    int row = 1;
    int col = 1;
    web::cellUnderPointer(x, y, row, col);
    mouse.arrived = true;
    // Mouse events nobody reads (the game never does) make room for new ones, oldest first.
    pushOverOldest(mouse.queue, {kind, button, wheel, row, col});
    web::wakeWaiter();
}

// The one character a key's `key` names, or -1 for names of keys ("Enter", "ArrowUp", "Dead").
char32_t singleCharacter(const char* key) {
    std::string_view text(key);
    size_t at = 0;
    char32_t character = 0;
    if (text.empty() || !nextUtf8(text, at, character) || at != text.size()) {
        return static_cast<char32_t>(-1);
    }
    return character;
}

// What a key press types: its character in code page 437, a control byte, or for keys without
// a character 255 and the scan code; with Ctrl, the letter on the key or else the scan code.
void typeKey(const EmscriptenKeyboardEvent& key, uint8_t scan) {
    if (web::isModifier(scan)) {
        return;
    }
    if (uint8_t control = web::controlByte(scan)) {
        pushEvent(KeyEventKind::TYPED_BYTE, control);
        return;
    }
    char32_t character = singleCharacter(key.key);
    if (key.ctrlKey || key.metaKey) {
        // Shortcuts follow the letter on the key in the player's layout.
        char32_t letter = character >= U'A' && character <= U'Z' ? character + 32 : character;
        if (letter >= U'a' && letter <= U'z') {
            pushEvent(KeyEventKind::CTRL_LETTER, static_cast<uint8_t>(letter));
        } else {
            pushEvent(KeyEventKind::TYPED_KEY, scan);
        }
        return;
    }
    if (character == static_cast<char32_t>(-1)) {
        // Dead keys and unidentified ones type nothing; named keys are keys.
        std::string_view name(key.key);
        if (name != "Dead" && name != "Unidentified" && name != "Process") {
            pushEvent(KeyEventKind::TYPED_KEY, scan);
        }
        return;
    }
    int code = typedByteFor(character);
    if (code >= 0) {
        pushEvent(KeyEventKind::TYPED_BYTE, static_cast<uint8_t>(code));
    }
}

EM_BOOL keyPressed(int, const EmscriptenKeyboardEvent* key, void*) {
    uint8_t scan = web::pcScanCode(key->code);
    bool mine = !web::leftToBrowser(key->code, key->ctrlKey || key->metaKey);
    // A key of no PC position (a phone keyboard's, which types into the page's text field) is
    // the browser's.
    if (scan == web::NO_SCAN_CODE) {
        return EM_FALSE;
    }
    if (keys.queue.count > EVENT_RING_SIZE - EVENT_ROOM) {
        return mine;
    }
    switch (fullScreenPress(keys.fullScreen, scan, scan == 28 && key->altKey, key->repeat != 0)) {
        case KeyPress::SWITCH:
            web::toggleFullScreen();
            return EM_TRUE;
        case KeyPress::SWALLOWED:
            return EM_TRUE;
        case KeyPress::FOR_GAME:
            break;
    }
    if (!key->repeat) {
        pushEvent(KeyEventKind::KEY_DOWN, scan);
    }
    typeKey(*key, scan);
    return mine;
}

EM_BOOL keyReleased(int, const EmscriptenKeyboardEvent* key, void*) {
    uint8_t scan = web::pcScanCode(key->code);
    if (scan == web::NO_SCAN_CODE) {
        return EM_FALSE;
    }
    if (fullScreenRelease(keys.fullScreen, scan)) {
        return EM_TRUE;
    }
    pushEvent(KeyEventKind::KEY_UP, scan);
    return !web::leftToBrowser(key->code, key->ctrlKey || key->metaKey);
}

EM_BOOL focusChanged(int type, const EmscriptenFocusEvent*, void*) {
    if (type == EMSCRIPTEN_EVENT_BLUR) {
        pushEvent(KeyEventKind::ALL_KEYS_UP, 0);
        keys.focusLost = true;
    } else {
        keys.focusLost = false;
        web::wakeWaiter();
    }
    return EM_FALSE;
}

// DOM buttons 0 left, 1 middle, 2 right; held buttons as DOM's bits 1 left, 2 right, 4 middle.
EM_BOOL mouseChanged(int type, const EmscriptenMouseEvent* event, void*) {
    double x = event->targetX;
    double y = event->targetY;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        uint8_t held =
            static_cast<uint8_t>(((event->buttons & 1) ? 1 : 0) | ((event->buttons & 4) ? 2 : 0) |
                                 ((event->buttons & 2) ? 4 : 0));
        pushMouse(MouseEventKind::MOVE, held, 0, x, y);
        return EM_FALSE;
    }
    if (event->button > 2) {
        return EM_FALSE;
    }
    auto kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? MouseEventKind::BUTTON_DOWN
                                                   : MouseEventKind::BUTTON_UP;
    pushMouse(kind, static_cast<uint8_t>(event->button + 1), 0, x, y);
    return EM_TRUE;
}

EM_BOOL wheelTurned(int, const EmscriptenWheelEvent* event, void*) {
    if (event->deltaY != 0) {
        pushMouse(MouseEventKind::WHEEL, 0, event->deltaY < 0 ? 1 : -1, event->mouse.targetX,
                  event->mouse.targetY);
    }
    return EM_TRUE;
}

void listen() {
    if (listening) {
        return;
    }
    listening = true;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, keyPressed);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, keyReleased);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, focusChanged);
    emscripten_set_focus_callback(window, nullptr, EM_TRUE, focusChanged);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, mouseChanged);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, mouseChanged);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, mouseChanged);
    emscripten_set_wheel_callback("#canvas", nullptr, EM_TRUE, wheelTurned);
    keys.focusLost = false;
    lastWake = emscripten_get_now();
    web::listenToPads();
}

}  // namespace

namespace web {

void pushKeyEvent(const KeyEvent& event) {
    pushEvent(event.kind, event.code);
}

void sleepUntilWoken(double milliseconds) {
    sleepInBrowser(milliseconds);
    lastWake = emscripten_get_now();
}

void wakeWaiter() {
    wakeSoon();
}

void yieldIfBusy() {
    if (emscripten_get_now() - lastWake > BUSY_SECONDS * 1000) {
        sleepUntilWoken(0);
    }
}

}  // namespace web

bool nextKeyEvent(KeyEvent& event) {
    if (!displayOpen()) {
        return false;
    }
    listen();
    web::yieldIfBusy();
    web::samplePads();
    // The game stands still while the page has no focus, showing what it last drew.
    while (keys.queue.count == 0 && keys.focusLost && !closeWaiting(machineClose)) {
        web::sleepUntilWoken(-1);
        keys.focusLost = keys.focusLost && !pageHasFocus();
    }
    return takeOldest(keys.queue, event);
}

bool nextMouseEvent(MouseEvent& event) {
    listen();
    return takeOldest(mouse.queue, event);
}

void holdCloseRequests() {
    machineClose.held = true;
    announceHeldClose(true);
}

void releaseCloseRequests() {
    if (!machineClose.held) {
        return;
    }
    announceHeldClose(false);
    if (endCloseHold(machineClose)) {
        std::exit(0);
    }
}

void waitForEvent(double untilSeconds) {
    listen();
    if (!std::isfinite(untilSeconds)) {
        untilSeconds = -1;  // no due time: until an event
    }
    // Mouse events that came since the last wait count once; a held close request ends every
    // wait.
    if (keys.queue.count > 0 || mouse.arrived || closeWaiting(machineClose)) {
        mouse.arrived = false;
        web::yieldIfBusy();
        return;
    }
    double left = untilSeconds < 0 ? -1 : untilSeconds - clockSeconds();
    if (untilSeconds >= 0 && left <= 0) {
        web::yieldIfBusy();
        return;
    }
    double sleepMs = left < 0 ? -1 : left * 1000;
    // The Gamepad API has no events for buttons: a wait with a pad taken looks at it often.
    double padMs = web::padWaitMs();
    if (padMs >= 0 && (sleepMs < 0 || padMs < sleepMs)) {
        sleepMs = padMs;
    }
    web::sleepUntilWoken(sleepMs);
    web::samplePads();
    mouse.arrived = false;
}

}  // namespace glyphcave

// The page says the tab is going away (pagehide) while close requests are held: the editor
// keeps its unsaved work in its recovery file, the game saves the game being played. Called
// from the page's script, never inside the program.
extern "C" EMSCRIPTEN_KEEPALIVE void glyphcavePageClosing() {
    glyphcave::keepCloseRequest(glyphcave::machineClose);
}
