// keyboard.h -- held keys by PC scan code, the queue of typed keys, and the names of both
#pragma once

#include <cstdint>
#include <string>

#include "shell/key_codes.h"

namespace glyphcave {

// The typed bytes of the keys that print nothing.
inline constexpr uint8_t BACKSPACE_BYTE = 8;
inline constexpr uint8_t TAB_BYTE = 9;
inline constexpr uint8_t LINE_FEED_BYTE = 10;
inline constexpr uint8_t ENTER_BYTE = 13;
inline constexpr uint8_t ESCAPE_BYTE = 27;

// Marks an entry of the typed-key queue as a key without a character: 255, then its scan code.
inline constexpr uint8_t NO_CHARACTER = 255;
// Typed bytes kept while nobody reads them; older ones are dropped beyond this.
inline constexpr int TYPED_QUEUE_BYTES = 1 << 16;

// Gathered on every call below from the key events of the input point (play_input.h): the
// machine's, a driver's, a recording's or a replay's; reset by tests and at a game's start.
struct Keyboard {
    bool held[SCAN_CODES];
    // Ring of typed-key entries, oldest at `typedStart`: one byte, or 255 and a scan code; the
    // typed byte 255 itself is kept as 255 twice, since no scan code is 255.
    uint8_t typed[TYPED_QUEUE_BYTES];
    // Beside each typed byte, the number of the latest press when it came (see keyEvents), so a
    // choice can tell the key that typed an entry from keys pressed after it in the same look.
    uint32_t typedPress[TYPED_QUEUE_BYTES];
    uint32_t readEntryPress;  // that number for the entry readKey returned last
    int typedStart;
    int typedCount;
    // Typed bytes queued so far, dropped ones too, and that count when each key was last let
    // go: the typed entries that came after a release are the last typedPushed - typedAtRelease.
    uint32_t typedPushed;
    uint32_t typedAtRelease[SCAN_CODES];
    bool eventSinceIdle;
    // Every press, release and focus loss takes the next number of this count as it is handled,
    // so a wait can tell the keys that came after a given event, even within one look.
    uint32_t keyEvents;
    uint32_t lastPressEvent;          // the number of the latest press, of any code
    uint32_t pressedAt[SCAN_CODES];   // the number of each key's last press
    uint32_t releasedAt[SCAN_CODES];  // of its last release, or of the focus loss that let it go
    // The latest press number among the keys let go so far; a press of a code beyond 127, which
    // is never held, counts as let go at once.
    uint32_t letGoPress;
    bool focusLost;      // the focus was lost, and no key pressed since; cleared by takeFocusLoss
    double focusLostAt;  // the clock when the focus was last lost
    uint32_t focusLostEvent;  // the number of that loss
    // A release held back for the next look, because its key went down in the same look (a game
    // asleep between passes can find a whole tap waiting); 0 for none.
    uint8_t deferredRelease;
    // The count of key events when dropKeysSoFar last ran: until a key is pressed after it, what
    // the keys still held type again (the system's repeat) is dropped.
    uint32_t repeatsDroppedUpTo;
};
extern Keyboard keyboard;

// True while the key is held; a code outside 0..127 is never held. Consumes nothing. A key
// pressed and released between two looks is held for one look.
bool isKeyDown(int scanCode);
// Removes the oldest typed entry: one byte, 255 and a scan code, or "" when none. Never waits.
// Ctrl and a key that types a letter give 255 and the scan code of that letter's key on a US
// keyboard, whatever the layout: Ctrl+Z is 255 and 44 on a German keyboard too.
std::string readKey();
// Looks at the platform's events; true when the typed-key queue holds an entry. Never waits.
bool typedKeyWaiting();
// When waitForKeyStroke ends: at the first key let go, or once every key pressed meanwhile is
// let go, also past the time, so that none of them acts afterwards.
enum KeyStrokeEnd : uint8_t { FIRST_KEY_LET_GO, ALL_KEYS_LET_GO };
// Waits for key events until a key pressed meanwhile is let go, or until the clock passes `until`;
// keys already held when it starts count once let go and pressed again; a held close request
// (platform.h) ends it too. Discards what was typed meanwhile.
void waitForKeyStroke(double until, KeyStrokeEnd end);
// The same, where "meanwhile" is every press numbered after `afterEvent` (a number of
// `keyboard.keyEvents`), also one already handled before the call.
void waitForKeyStroke(double until, KeyStrokeEnd end, uint32_t afterEvent);
// Drops the typed entries queued before the typed-byte count `typedPosition` (see
// `typedAtRelease`), oldest first; the later ones stay. Never waits.
void dropTypedBefore(uint32_t typedPosition);
// Takes every key event waiting and drops every typed entry, so that no key pressed so far acts
// any more: afterwards, until the next press, the entries a key still held types again (the
// system's repeat of a held key) are dropped as they come. Never waits.
void dropKeysSoFar();
// True once after a loss of the window's focus (which releases every held key) when no key has
// been pressed since: the player is not back yet.
bool takeFocusLoss();
// True while any key is held, after taking in the events waiting.
bool anyKeyHeld();
// A question of one letter: drops what was typed before it, shows `choices` on a touch screen
// (as askFor takes them) and waits for one of the lower-case `letters`, typed in either case;
// Escape answers `escapeAnswer` unless that is 0. Other keys are passed over. Returns the letter
// once every key is let go, so the key that answered acts nowhere after the question.
char askForLetter(const char* letters, const char* choices, char escapeAnswer);
// Called once per pass by every polling loop: when no key event arrived since the last call,
// sleeps until the next key, mouse or window event or until the clock reads `untilSeconds`
// (the loop's next due time; without one, until an event). A loop that also waits for time
// passes the time it waits for.
void pauseIfIdle(double untilSeconds = -1);

// What a choice or a pause of play asks of the keys, read without touching the counters above:
// the number of a key's last release (or of the focus loss that let it go), the typed-byte count
// at that release, the press number of the entry readKey returned last, the typed-byte count of
// the oldest entry still queued, and the clock and number of the last focus loss.
uint32_t keyReleaseNumber(int scanCode);
uint32_t typedAtKeyRelease(int scanCode);
uint32_t readEntryPressNumber();
uint32_t typedQueuePosition();
double focusLostTime();
uint32_t focusLossNumber();
// Whether a key is held that went down after the key event numbered `afterEvent` and not after
// `upToEvent`. Looks at the events waiting first.
bool keyPressedBetween(uint32_t afterEvent, uint32_t upToEvent);

// A fresh keyboard for the player: nothing held, nothing typed, every count at 0. A recorded
// game starts so, as its replay does.
void clearKeyboard();

// Starts a drive (driven_play.h), or goes on with one stopped by stopDrivenPlay: the game's
// keyboard becomes the driver's (as the last drive left it, fresh for the first), fed from the
// driver's events, and the clock reads the driven clock. Nothing happens while driving already.
void startDrivenPlay();
// Gives the player's keyboard back, as it was when the drive started, and the machine's clock and
// events; the driver's keyboard is kept for the next drive. Nothing happens while not driving.
void stopDrivenPlay();

// Tests only: nothing held, nothing typed, for the player and for a driver.
void resetKeyboardForTest();

}  // namespace glyphcave
