// Held keys and typed keys from the platform's events.
#include "shell/keyboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "platform/platform.h"
#include "shell/clock_random.h"
#include "shell/driven_play.h"
#include "shell/play_input.h"

namespace glyphcave {

Keyboard keyboard;

namespace {

// The keyboard not in use: the driver's while the player's is, and the other way round.
Keyboard otherKeyboard;

// Byte by byte: a whole keyboard held as a temporary would take a third of a megabyte of stack.
void swapKeyboards() {
    static_assert(std::is_trivially_copyable_v<Keyboard>);
    auto* in = reinterpret_cast<unsigned char*>(&keyboard);
    std::swap_ranges(in, in + sizeof(Keyboard), reinterpret_cast<unsigned char*>(&otherKeyboard));
}

// The scan code of each letter's key on a US keyboard, 'a' first: a Ctrl + letter entry names the
// letter the key typed, wherever it sits on the user's keyboard.
constexpr uint8_t LETTER_KEYS[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

void putTyped(uint8_t byte) {
    const int at = (keyboard.typedStart + keyboard.typedCount) % TYPED_QUEUE_BYTES;
    keyboard.typed[at] = byte;
    keyboard.typedPress[at] = keyboard.lastPressEvent;
    ++keyboard.typedCount;
    ++keyboard.typedPushed;
}

uint8_t popTyped() {
    uint8_t byte = keyboard.typed[keyboard.typedStart];
    keyboard.typedStart = (keyboard.typedStart + 1) % TYPED_QUEUE_BYTES;
    --keyboard.typedCount;
    return byte;
}

// Appends one entry of one or two bytes. A full queue drops whole entries, oldest first: a lone
// scan code left behind would read as a typed character.
void pushEntry(uint8_t first, int size, uint8_t second = 0) {
    while (keyboard.typedCount + size > TYPED_QUEUE_BYTES) {
        bool pair = keyboard.typed[keyboard.typedStart] == NO_CHARACTER && keyboard.typedCount > 1;
        popTyped();
        if (pair) {
            popTyped();
        }
    }
    putTyped(first);
    if (size == 2) {
        putTyped(second);
    }
}

void letGo(uint8_t code) {
    if (keyboard.held[code]) {
        keyboard.held[code] = false;
        keyboard.letGoPress = std::max(keyboard.letGoPress, keyboard.pressedAt[code]);
    }
    keyboard.releasedAt[code] = keyboard.keyEvents;
    keyboard.typedAtRelease[code] = keyboard.typedPushed;
}

// No key went down since dropKeysSoFar, and one is held: what comes typed is its repeat.
bool isDroppedRepeat() {
    if (keyboard.lastPressEvent > keyboard.repeatsDroppedUpTo) {
        return false;
    }
    return std::any_of(keyboard.held, keyboard.held + SCAN_CODES, [](bool held) { return held; });
}

bool takeKeyEvent(KeyEvent& event) {
    return takePlayEvent(event);
}

void pumpKeyEvents() {
    if (keyboard.deferredRelease != 0) {
        ++keyboard.keyEvents;
        letGo(keyboard.deferredRelease);
        keyboard.deferredRelease = 0;
        keyboard.eventSinceIdle = true;
    }
    bool pressedInThisLook[SCAN_CODES] = {};
    KeyEvent event;
    while (takeKeyEvent(event)) {
        keyboard.eventSinceIdle = true;
        switch (event.kind) {
            case KeyEventKind::KEY_DOWN:
                ++keyboard.keyEvents;
                keyboard.lastPressEvent = keyboard.keyEvents;
                if (event.code < SCAN_CODES) {
                    keyboard.held[event.code] = true;
                    keyboard.pressedAt[event.code] = keyboard.keyEvents;
                    pressedInThisLook[event.code] = true;
                } else {
                    keyboard.letGoPress = keyboard.keyEvents;
                }
                keyboard.focusLost = false;
                break;
            case KeyEventKind::KEY_UP:
                if (event.code < SCAN_CODES && pressedInThisLook[event.code] && event.code != 0) {
                    keyboard.deferredRelease = event.code;
                    return;  // the events behind it wait for the next look
                }
                if (event.code < SCAN_CODES) {
                    ++keyboard.keyEvents;
                    letGo(event.code);
                }
                break;
            case KeyEventKind::TYPED_BYTE:
                if (isDroppedRepeat()) {
                    break;
                }
                if (event.code == NO_CHARACTER) {
                    pushEntry(NO_CHARACTER, 2, NO_CHARACTER);
                } else {
                    pushEntry(event.code, 1);
                }
                break;
            case KeyEventKind::TYPED_KEY:
                if (isDroppedRepeat()) {
                    break;
                }
                pushEntry(NO_CHARACTER, 2, event.code);
                break;
            case KeyEventKind::CTRL_LETTER:
                if (!isDroppedRepeat() && event.code >= 'a' && event.code <= 'z') {
                    pushEntry(NO_CHARACTER, 2, LETTER_KEYS[event.code - 'a']);
                }
                break;
            case KeyEventKind::ALL_KEYS_UP:
                ++keyboard.keyEvents;
                for (int code = 0; code < SCAN_CODES; ++code) {
                    if (keyboard.held[code]) {
                        letGo(static_cast<uint8_t>(code));
                    }
                }
                keyboard.focusLost = true;
                keyboard.focusLostEvent = keyboard.keyEvents;
                // The backend then waits for the focus with the clock running.
                keyboard.focusLostAt = secondsNow();
                break;
        }
    }
}

}  // namespace

bool isKeyDown(int scanCode) {
    pumpKeyEvents();
    return scanCode >= 0 && scanCode < SCAN_CODES && keyboard.held[scanCode];
}

std::string readKey() {
    pumpKeyEvents();
    if (keyboard.typedCount == 0) {
        return "";
    }
    keyboard.readEntryPress = keyboard.typedPress[keyboard.typedStart];
    std::string entry(1, static_cast<char>(popTyped()));
    if (static_cast<uint8_t>(entry[0]) == NO_CHARACTER && keyboard.typedCount > 0) {
        uint8_t second = popTyped();
        if (second != NO_CHARACTER) {
            entry += static_cast<char>(second);
        }
    }
    return entry;
}

void dropTypedBefore(uint32_t typedPosition) {
    // The oldest entry's place in the count of bytes pushed; whole entries go, as in readKey.
    while (keyboard.typedCount > 0 &&
           static_cast<int32_t>(keyboard.typedPushed - keyboard.typedCount - typedPosition) < 0) {
        bool pair = popTyped() == NO_CHARACTER && keyboard.typedCount > 0;
        if (pair) {
            popTyped();
        }
    }
}

void dropKeysSoFar() {
    // A look ends early at a tap's release; the looks go on until one takes nothing.
    uint32_t events, pushed;
    do {
        events = keyboard.keyEvents;
        pushed = keyboard.typedPushed;
        pumpKeyEvents();
    } while (events != keyboard.keyEvents || pushed != keyboard.typedPushed ||
             keyboard.deferredRelease != 0);
    dropTypedBefore(keyboard.typedPushed);
    keyboard.repeatsDroppedUpTo = keyboard.keyEvents;
}

bool typedKeyWaiting() {
    pumpKeyEvents();
    return keyboard.typedCount > 0;
}

void waitForKeyStroke(double until, KeyStrokeEnd end) {
    pumpKeyEvents();
    waitForKeyStroke(until, end, keyboard.keyEvents);
}

void waitForKeyStroke(double until, KeyStrokeEnd end, uint32_t afterEvent) {
    while (true) {
        pumpKeyEvents();
        bool struck = keyboard.letGoPress > afterEvent;
        bool pressHeld = false;
        for (int code = 0; code < SCAN_CODES; ++code) {
            pressHeld = pressHeld || (keyboard.held[code] && keyboard.pressedAt[code] > afterEvent);
        }
        bool over = struck || secondsNow() >= until;
        // A close request held for the program ends the wait, so the program can act on it.
        if ((over && (end == FIRST_KEY_LET_GO || !pressHeld)) || playCloseRequested()) {
            break;
        }
        // An endless wait is one without a due time.
        pauseIfIdle(std::isinf(until) ? -1 : until);
    }
    while (!readKey().empty()) {
    }
}

bool takeFocusLoss() {
    pumpKeyEvents();
    bool lost = keyboard.focusLost;
    keyboard.focusLost = false;
    return lost;
}

void pauseIfIdle(double untilSeconds) {
    pumpKeyEvents();
    if (!keyboard.eventSinceIdle) {
        waitInPlay(untilSeconds);
    }
    keyboard.eventSinceIdle = false;
}

uint32_t keyReleaseNumber(int scanCode) {
    return scanCode >= 0 && scanCode < SCAN_CODES ? keyboard.releasedAt[scanCode] : 0;
}

uint32_t typedAtKeyRelease(int scanCode) {
    return scanCode >= 0 && scanCode < SCAN_CODES ? keyboard.typedAtRelease[scanCode] : 0;
}

uint32_t readEntryPressNumber() {
    return keyboard.readEntryPress;
}

uint32_t typedQueuePosition() {
    return keyboard.typedPushed - static_cast<uint32_t>(keyboard.typedCount);
}

double focusLostTime() {
    return keyboard.focusLostAt;
}

uint32_t focusLossNumber() {
    return keyboard.focusLostEvent;
}

bool keyPressedBetween(uint32_t afterEvent, uint32_t upToEvent) {
    pumpKeyEvents();
    bool pressed = false;
    for (int code = 0; code < SCAN_CODES; ++code) {
        const uint32_t at = keyboard.pressedAt[code];
        pressed = pressed || (keyboard.held[code] && at > afterEvent && at <= upToEvent);
    }
    return pressed;
}

void clearKeyboard() {
    // In place: a whole keyboard as a temporary would take a third of a megabyte of stack.
    std::memset(static_cast<void*>(&keyboard), 0, sizeof keyboard);
}

void startDrivenPlay() {
    if (!drivenPlay.on) {
        swapKeyboards();
        drivenPlay.on = true;
    }
}

void stopDrivenPlay() {
    if (drivenPlay.on) {
        swapKeyboards();
        drivenPlay.on = false;
    }
}

void resetKeyboardForTest() {
    keyboard = Keyboard{};
    otherKeyboard = Keyboard{};
}

bool anyKeyHeld() {
    pumpKeyEvents();
    return std::any_of(std::begin(keyboard.held), std::end(keyboard.held),
                       [](bool held) { return held; });
}

char askForLetter(const char* letters, const char* choices, char escapeAnswer) {
    while (!readKey().empty()) {
    }
    askFor(Asking::LETTERS, choices);
    char answer = 0;
    while (answer == 0) {
        const std::string typed = readKey();
        if (typed.size() == 1) {
            const char letter = typed[0] == static_cast<char>(ESCAPE_BYTE)
                                    ? escapeAnswer
                                    : static_cast<char>(typed[0] | 32);
            if (letter != 0 && std::strchr(letters, letter))
                answer = letter;
        }
        if (typed.empty()) {
            pauseIfIdle();
        }
    }
    while (anyKeyHeld()) {
        pauseIfIdle();
    }
    askFor(Asking::KEYS);
    return answer;
}

}  // namespace glyphcave
