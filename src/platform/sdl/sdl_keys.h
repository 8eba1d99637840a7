// sdl_keys.h -- SDL key positions as PC set-1 scan codes, and what each key types by itself
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

namespace glyphcave::sdl {

inline constexpr uint8_t NO_SCAN_CODE = 0;

struct KeyPosition {
    SDL_Scancode key;
    uint8_t pcCode;
};

// Set-1 scan codes by key position. The keypad shares its codes with the grey cursor keys, as
// on a PC, so keypad 8 is the up arrow whether Num Lock is on or off. Pause, whose real set-1
// sequence is six bytes long, takes the free code 84.
// clang-format off
inline constexpr KeyPosition KEY_POSITIONS[] = {
    {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5}, {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9}, {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43}, {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_PRINTSCREEN, 55}, {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_RALT, 56},
    {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, 58}, {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62}, {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66}, {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68}, {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_HOME, 71}, {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_UP, 72}, {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_RIGHT, 77},
    {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_DOWN, 80}, {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88}, {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92}, {SDL_SCANCODE_APPLICATION, 93}, {SDL_SCANCODE_RCTRL, 29},
    {SDL_SCANCODE_KP_DIVIDE, 53}, {SDL_SCANCODE_KP_ENTER, 28}, {SDL_SCANCODE_PAUSE, 84},
};
// clang-format on

inline constexpr auto PC_SCAN_CODES = [] {
    std::array<uint8_t, SDL_NUM_SCANCODES> codes{};
    for (KeyPosition position : KEY_POSITIONS) {
        codes[position.key] = position.pcCode;
    }
    return codes;
}();

// The set-1 scan code of the key at that position, or NO_SCAN_CODE for keys a PC lacks.
constexpr uint8_t pcScanCode(SDL_Scancode key) {
    return key >= 0 && key < SDL_NUM_SCANCODES ? PC_SCAN_CODES[key] : NO_SCAN_CODE;
}

// What a key press puts in the typed-key queue by itself, apart from SDL's text input.
enum class TypedBySelf : uint8_t {
    NOTHING,      // its text (if any) comes as text input: letters, digits, modifiers ...
    BYTE,         // a control byte that text input never carries: Enter, Backspace, Tab, Escape
    KEY,          // no character: the entry is 255 and the scan code
    KEY_OR_TEXT,  // keypad digits: text when Num Lock (or Shift) makes them digits, else a key
};

constexpr TypedBySelf typedBySelf(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F12) {
        return TypedBySelf::KEY;
    }
    if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_PERIOD) {
        return TypedBySelf::KEY_OR_TEXT;
    }
    switch (key) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_TAB:
        case SDL_SCANCODE_ESCAPE:
            return TypedBySelf::BYTE;
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_HOME:
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_DELETE:
        case SDL_SCANCODE_END:
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_PAUSE:
            return TypedBySelf::KEY;
        default:
            return TypedBySelf::NOTHING;
    }
}

// What a key press types with Ctrl held: SDL sends no text for Ctrl and a letter, so every
// key that would type text is a key without a character (255 and its scan code); the
// modifiers and locks themselves stay silent. A key whose layout gives it a letter a..z sends
// CTRL_LETTER instead, before this is asked.
constexpr TypedBySelf typedWithCtrl(SDL_Scancode key) {
    TypedBySelf alone = typedBySelf(key);
    if (alone != TypedBySelf::NOTHING) {
        return alone;
    }
    switch (key) {
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
            return TypedBySelf::NOTHING;
        default:
            return TypedBySelf::KEY;
    }
}

// The byte of a key whose typed entry is a control byte.
constexpr uint8_t controlByte(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_BACKSPACE:
            return 8;
        case SDL_SCANCODE_TAB:
            return 9;
        case SDL_SCANCODE_ESCAPE:
            return 27;
        default:
            return 13;
    }
}

}  // namespace glyphcave::sdl
