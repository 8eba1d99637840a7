// keyboard.h -- held keys by PC scan code, the queue of typed keys, and the line editor
#pragma once

#include <cstdint>
#include <string>

namespace glyphcave {

inline constexpr int SCAN_CODES = 128;
inline constexpr uint8_t KEY_ESCAPE = 1;
inline constexpr uint8_t KEY_BACKSPACE = 14;
inline constexpr uint8_t KEY_TAB = 15;
inline constexpr uint8_t KEY_P = 25;
inline constexpr uint8_t KEY_ENTER = 28;
inline constexpr uint8_t KEY_SPACE = 57;
inline constexpr uint8_t KEY_HOME = 71;
inline constexpr uint8_t KEY_UP = 72;
inline constexpr uint8_t KEY_LEFT = 75;
inline constexpr uint8_t KEY_RIGHT = 77;
inline constexpr uint8_t KEY_END = 79;
inline constexpr uint8_t KEY_DOWN = 80;
inline constexpr uint8_t KEY_DELETE = 83;
// No key of the PC keyboard sends this code; the platform gives it to the Pause key.
inline constexpr uint8_t KEY_PAUSE = 84;

// Marks an entry of the typed-key queue as a key without a character: 255, then its scan code.
inline constexpr uint8_t NO_CHARACTER = 255;
// Typed bytes kept while nobody reads them; older ones are dropped beyond this.
inline constexpr int TYPED_QUEUE_BYTES = 1 << 16;

// Gathered from the platform's key events on every call below; reset only by tests.
struct Keyboard {
    bool held[SCAN_CODES];
    // Ring of typed-key entries, oldest at `typedStart`: one byte, or 255 and a scan code; the
    // typed byte 255 itself is kept as 255 twice, since no scan code is 255.
    uint8_t typed[TYPED_QUEUE_BYTES];
    int typedStart;
    int typedCount;
    bool eventSinceIdle;
    uint32_t keyPresses;  // key-down events so far, so a press and release between polls counts
    bool focusLost;       // the focus was lost, and no key pressed since; cleared by takeFocusLoss
    double focusLostAt;   // the clock when the focus was last lost
    // A release held back for the next look, because its key went down in the same look (a game
    // asleep between passes can find a whole tap waiting); 0 for none.
    uint8_t deferredRelease;
};
extern Keyboard keyboard;

// True while the key is held; a code outside 0..127 is never held. Consumes nothing. A key
// pressed and released between two looks is held for one look.
bool isKeyDown(int scanCode);
// Removes the oldest typed entry: one byte, 255 and a scan code, or "" when none. Never waits.
// Ctrl and a key that types a letter give 255 and the scan code of that letter's key on a US
// keyboard, whatever the layout: Ctrl+Z is 255 and 44 on a German keyboard too.
std::string readKey();
// Prints the prompt and edits one line at the cursor until Enter; returns the line as typed.
std::string readLine(const std::string& prompt);
// When waitForKeyStroke ends: at the first key let go, or once every key pressed meanwhile is
// let go, also past the time, so that none of them acts afterwards.
enum KeyStrokeEnd : uint8_t { FIRST_KEY_LET_GO, ALL_KEYS_LET_GO };
// Waits for key events until a key pressed meanwhile is let go, or until the clock passes `until`;
// keys already held when it starts count once let go and pressed again; a held close request
// (platform.h) ends it too. Discards what was typed meanwhile.
void waitForKeyStroke(double until, KeyStrokeEnd end);
// True once after a loss of the window's focus (which releases every held key) when no key has
// been pressed since: the player is not back yet.
bool takeFocusLoss();
// Called once per pass by every polling loop: when no key event arrived since the last call,
// sleeps until the next key, mouse or window event or until the clock reads `untilSeconds`
// (the loop's next due time; without one, until an event). A loop that also waits for time
// passes the time it waits for.
void pauseIfIdle(double untilSeconds = -1);

// Tests only: nothing held, nothing typed.
void resetKeyboardForTest();

}  // namespace glyphcave
