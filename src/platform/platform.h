// platform.h -- the seam between the game and the machine: display, keys, clock, sound, programs
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int SURFACE_WIDTH = 800;
inline constexpr int SURFACE_HEIGHT = 600;
inline constexpr int SURFACE_PIXELS = SURFACE_WIDTH * SURFACE_HEIGHT;
// The pixel rows that scroll: the text grid's 37 rows of 16 pixels. The 8 below them stay put.
inline constexpr int GRID_LINES = 592;

// What the keyboard delivers. Scan codes are PC set 1 (0..127), by key position.
enum class KeyEventKind : uint8_t {
    KEY_DOWN,     // a key went down (auto-repeat does not send it again)
    KEY_UP,       // a key came up
    TYPED_BYTE,   // a key or a repeat produced this code page 437 byte
    TYPED_KEY,    // a key or a repeat that produces no character; `code` is its scan code
    ALL_KEYS_UP,  // the window lost focus: every held key counts as released
};

struct KeyEvent {
    KeyEventKind kind;
    uint8_t code;  // scan code, or the typed byte for TYPED_BYTE
};

// Opens the display, or reopens it in the other mode; a mode that cannot be had falls back to
// the other one. Called by start-up only. Never fails visibly: without a display the game runs
// blind.
void openDisplay(bool fullScreen);

// Whether a window or screen is there to show the game, after openDisplay. When none is, the
// backend has said why on the standard error stream.
bool displayOpen();

// Shows the 800 x 600 picture at `pixels` (0x00RRGGBB per pixel, 800 per row). Its first 592
// rows are a ring that scrolling turns: the screen shows row `topLine` (0..591) at the top, the
// rows below it, then rows 0 to topLine - 1; the last 8 rows are shown in place below them.
// The memory must stay valid; it is read again whenever the window needs it. Never waits for
// the display: the picture reaches the window by the next refresh at the latest.
void showPicture(const uint32_t* pixels, int topLine);

// Takes the oldest keyboard event into `event`; false when none is waiting. Never blocks,
// except while the window has lost focus: then it waits until the focus comes back.
bool nextKeyEvent(KeyEvent& event);

// Seconds since the program started, monotonic, sub-millisecond where the machine allows.
double clockSeconds();

// A reading that differs from run to run, to seed the random source.
double seedSeconds();

// Gives up the processor for up to a millisecond. Called by polling loops that found nothing
// new, so an idle game does not spin a core.
void idleBriefly();

// Sounds a short tone; silent without an audio device. Never waits for the tone to end.
void beep();

// Starts the program file at `path` (relative to the working directory, no search path) with one
// empty argument and waits for it to end. Returns its exit status, or -1 when it cannot start.
int runAndWait(const char* path);

}  // namespace glyphcave
