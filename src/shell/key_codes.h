// key_codes.h -- the PC scan codes by which the game names its keys
#pragma once

#include <cstdint>

namespace glyphcave {

// The PC scan codes (set 1) of the keys the game and the editor use.
inline constexpr int SCAN_CODES = 128;
inline constexpr uint8_t KEY_ESCAPE = 1;
inline constexpr uint8_t KEY_1 = 2;
inline constexpr uint8_t KEY_2 = 3;
inline constexpr uint8_t KEY_3 = 4;
inline constexpr uint8_t KEY_BACKSPACE = 14;
inline constexpr uint8_t KEY_TAB = 15;
inline constexpr uint8_t KEY_Q = 16;
inline constexpr uint8_t KEY_W = 17;
inline constexpr uint8_t KEY_Y = 21;
inline constexpr uint8_t KEY_O = 24;
inline constexpr uint8_t KEY_P = 25;
inline constexpr uint8_t KEY_ENTER = 28;
inline constexpr uint8_t KEY_CTRL = 29;
inline constexpr uint8_t KEY_A = 30;
inline constexpr uint8_t KEY_S = 31;
inline constexpr uint8_t KEY_H = 35;
inline constexpr uint8_t KEY_LEFT_SHIFT = 42;
inline constexpr uint8_t KEY_Z = 44;
inline constexpr uint8_t KEY_X = 45;
inline constexpr uint8_t KEY_C = 46;
inline constexpr uint8_t KEY_V = 47;
inline constexpr uint8_t KEY_B = 48;
inline constexpr uint8_t KEY_N = 49;
inline constexpr uint8_t KEY_RIGHT_SHIFT = 54;
inline constexpr uint8_t KEY_SPACE = 57;
inline constexpr uint8_t KEY_F1 = 59;
inline constexpr uint8_t KEY_HOME = 71;
inline constexpr uint8_t KEY_UP = 72;
inline constexpr uint8_t KEY_PAGE_UP = 73;
inline constexpr uint8_t KEY_LEFT = 75;
inline constexpr uint8_t KEY_RIGHT = 77;
inline constexpr uint8_t KEY_END = 79;
inline constexpr uint8_t KEY_DOWN = 80;
inline constexpr uint8_t KEY_PAGE_DOWN = 81;
inline constexpr uint8_t KEY_DELETE = 83;
// No key of the PC keyboard sends this code; the platform gives it to the Pause key.
inline constexpr uint8_t KEY_PAUSE = 84;

}  // namespace glyphcave
