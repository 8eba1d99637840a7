// Held keys and typed keys from the platform's events, and the line editor of the text entries.
#include "shell/keyboard.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "shell/text_screen.h"

namespace glyphcave {

Keyboard keyboard;

namespace {

constexpr double LINE_POLL_SECONDS = 0.025;

// The scan code of each letter's key on a US keyboard, 'a' first: a Ctrl + letter entry names the
// letter the key typed, wherever it sits on the user's keyboard.
constexpr uint8_t LETTER_KEYS[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

void putTyped(uint8_t byte) {
    keyboard.typed[(keyboard.typedStart + keyboard.typedCount) % TYPED_QUEUE_BYTES] = byte;
    ++keyboard.typedCount;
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

void pumpKeyEvents() {
    if (keyboard.deferredRelease != 0) {
        keyboard.held[keyboard.deferredRelease] = false;
        keyboard.deferredRelease = 0;
        keyboard.eventSinceIdle = true;
    }
    bool pressedInThisLook[SCAN_CODES] = {};
    KeyEvent event;
    while (nextKeyEvent(event)) {
        keyboard.eventSinceIdle = true;
        switch (event.kind) {
            case KeyEventKind::KEY_DOWN:
                if (event.code < SCAN_CODES) {
                    keyboard.held[event.code] = true;
                    pressedInThisLook[event.code] = true;
                }
                ++keyboard.keyPresses;
                keyboard.focusLost = false;
                break;
            case KeyEventKind::KEY_UP:
                if (event.code < SCAN_CODES && pressedInThisLook[event.code] && event.code != 0) {
                    keyboard.deferredRelease = event.code;
                    return;  // the events behind it wait for the next look
                }
                if (event.code < SCAN_CODES) {
                    keyboard.held[event.code] = false;
                }
                break;
            case KeyEventKind::TYPED_BYTE:
                if (event.code == NO_CHARACTER) {
                    pushEntry(NO_CHARACTER, 2, NO_CHARACTER);
                } else {
                    pushEntry(event.code, 1);
                }
                break;
            case KeyEventKind::TYPED_KEY:
                pushEntry(NO_CHARACTER, 2, event.code);
                break;
            case KeyEventKind::CTRL_LETTER:
                if (event.code >= 'a' && event.code <= 'z') {
                    pushEntry(NO_CHARACTER, 2, LETTER_KEYS[event.code - 'a']);
                }
                break;
            case KeyEventKind::ALL_KEYS_UP:
                std::fill(std::begin(keyboard.held), std::end(keyboard.held), false);
                keyboard.focusLost = true;
                // The backend then waits for the focus with the clock running.
                keyboard.focusLostAt = clockSeconds();
                break;
        }
    }
}

// The line being edited and where it stands on the screen.
struct LineEntry {
    std::string line;
    size_t insertion = 0;
    size_t shownLength = 0;  // bytes of the line (and blanks after it) last drawn
    long startOffset = 0;    // grid offset of the line's first byte: (row - 1) * 100 + col - 1
    uint32_t scrolledAtStart = 0;
};

long cellOffset(const LineEntry& entry, size_t index) {
    long scrolled = static_cast<long>(textScreen.rowsScrolled - entry.scrolledAtStart);
    return entry.startOffset - scrolled * SCREEN_COLUMNS + static_cast<long>(index);
}

// Puts the cursor on byte `index` of the line; false when that cell has scrolled off the top.
bool locateByte(const LineEntry& entry, size_t index) {
    long offset = cellOffset(entry, index);
    if (offset < 0) {
        return false;
    }
    long row = offset / SCREEN_COLUMNS + 1;
    if (row > SCREEN_ROWS) {
        return false;
    }
    locate(static_cast<int>(row), static_cast<int>(offset % SCREEN_COLUMNS + 1));
    return true;
}

// Redraws the line from byte `from` on, with blanks over what is left of a longer line and one
// blank after it, so every cell up to the insertion point is on the grid; then the mark.
void redrawFrom(LineEntry& entry, size_t from, bool withMark = true) {
    size_t end = std::max(entry.line.size() + 1, entry.shownLength);
    from = std::min(from, entry.line.size());
    long firstVisible = -cellOffset(entry, 0);
    if (firstVisible > 0 && from < static_cast<size_t>(firstVisible)) {
        from = std::min(static_cast<size_t>(firstVisible), end);
    }
    if (from < end && locateByte(entry, from)) {
        std::string text;
        if (from < entry.line.size()) {
            text = entry.line.substr(from);
        }
        text.append(end - std::max(from, entry.line.size()), ' ');
        printText(text, END_NONE);
    }
    entry.shownLength = entry.line.size() + 1;
    if (withMark && locateByte(entry, entry.insertion)) {
        drawInsertionMark(textScreen.cursorRow, textScreen.cursorCol);
    }
}

void waitForTypedKey() {
    while (true) {
        pumpKeyEvents();
        if (keyboard.typedCount > 0) {
            return;
        }
        waitForEvent(clockSeconds() + LINE_POLL_SECONDS);
    }
}

// Applies one typed entry; true when it ends the entry.
bool editLine(LineEntry& entry, const std::string& key) {
    std::string& line = entry.line;
    size_t& at = entry.insertion;
    size_t redrawFromByte = at;
    if (key.size() == 2) {
        switch (static_cast<uint8_t>(key[1])) {
            case KEY_LEFT:
                at = at > 0 ? at - 1 : 0;
                break;
            case KEY_RIGHT:
                at = std::min(at + 1, line.size());
                break;
            case KEY_HOME:
                at = 0;
                break;
            case KEY_END:
                at = line.size();
                break;
            case KEY_UP:
                at = at >= SCREEN_COLUMNS ? at - SCREEN_COLUMNS : at;
                break;
            case KEY_DOWN:
                at = at + SCREEN_COLUMNS <= line.size() ? at + SCREEN_COLUMNS : at;
                break;
            case KEY_DELETE:
                if (at < line.size()) {
                    line.erase(at, 1);
                } else {
                    beep();
                }
                break;
            default:
                return false;
        }
        redrawFrom(entry, std::min(redrawFromByte, at));
        return false;
    }
    auto byte = static_cast<uint8_t>(key[0]);
    if (byte == 13 || byte == 10) {
        return true;
    }
    if (byte == 8) {
        if (at == 0) {
            return false;
        }
        line.erase(--at, 1);
    } else if (byte == 27) {
        line.clear();
        at = 0;
    } else if (byte == 9) {
        size_t blanks = TAB_WIDTH - at % TAB_WIDTH;
        line.insert(at, blanks, ' ');
        at += blanks;
    } else if (byte >= 32) {
        line.insert(at, 1, static_cast<char>(byte));
        ++at;
    } else {
        return false;
    }
    redrawFrom(entry, std::min(redrawFromByte, at));
    return false;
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
    std::string entry(1, static_cast<char>(popTyped()));
    if (static_cast<uint8_t>(entry[0]) == NO_CHARACTER && keyboard.typedCount > 0) {
        uint8_t second = popTyped();
        if (second != NO_CHARACTER) {
            entry += static_cast<char>(second);
        }
    }
    return entry;
}

std::string readLine(const std::string& prompt) {
    carryOutPendingScroll();
    printText(prompt, END_NONE);
    LineEntry entry;
    carryOutPendingScroll();
    entry.startOffset = (textScreen.cursorRow - 1) * SCREEN_COLUMNS + textScreen.cursorCol - 1;
    entry.scrolledAtStart = textScreen.rowsScrolled;
    redrawFrom(entry, 0);
    while (true) {
        waitForTypedKey();
        if (editLine(entry, readKey())) {
            break;
        }
    }
    // Wipe the insertion mark, then end the line below it.
    redrawFrom(entry, entry.insertion, false);
    locateByte(entry, entry.line.size());
    printText("", END_LINE);
    return entry.line;
}

void waitForKeyStroke(double until, KeyStrokeEnd end) {
    pumpKeyEvents();
    bool heldBefore[SCAN_CODES];
    std::copy(std::begin(keyboard.held), std::end(keyboard.held), heldBefore);
    bool pressedSince[SCAN_CODES] = {};
    bool letGo = false;
    uint32_t pressesBefore = keyboard.keyPresses;
    while (true) {
        pumpKeyEvents();
        bool pressHeld = false;
        for (int code = 0; code < SCAN_CODES; ++code) {
            bool held = keyboard.held[code];
            heldBefore[code] = heldBefore[code] && held;
            pressedSince[code] = pressedSince[code] || (held && !heldBefore[code]);
            if (pressedSince[code] && !held) {
                letGo = true;
                pressedSince[code] = false;
            }
            pressHeld = pressHeld || pressedSince[code];
        }
        // A press and its release between two polls shows only in the count of presses.
        bool struck = letGo || (keyboard.keyPresses != pressesBefore && !pressHeld);
        bool over = struck || clockSeconds() >= until;
        // A close request held for the program ends the wait, so the program can act on it.
        if ((over && (end == FIRST_KEY_LET_GO || !pressHeld)) || closeRequested()) {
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
        waitForEvent(untilSeconds);
    }
    keyboard.eventSinceIdle = false;
}

void resetKeyboardForTest() {
    keyboard = Keyboard{};
}

}  // namespace glyphcave
