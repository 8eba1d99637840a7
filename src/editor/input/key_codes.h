// key_codes.h -- a typed entry as one code, and the held keys the editor reads beside it
#pragma once

#include <cstdint>

namespace glyphcave {

// A typed entry as one code: a byte 0..255, or KEY_CODE_BASE + the scan code of a key without
// one (arrows, Page Up, F1, Ctrl + a letter).
inline constexpr int KEY_CODE_BASE = 256;
constexpr int keyCode(uint8_t scanCode) {
    return KEY_CODE_BASE + scanCode;
}

// Whether either Shift key is held now; the keys and the mouse read it to mark a selection.
bool shiftHeld();

}  // namespace glyphcave
