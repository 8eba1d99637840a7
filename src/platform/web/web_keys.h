// web_keys.h -- browser key positions (KeyboardEvent.code) as PC set-1 scan codes
#pragma once

#include <cstdint>
#include <cstring>

namespace glyphcave::web {

inline constexpr uint8_t NO_SCAN_CODE = 0;

struct KeyPosition {
    const char* code;  // KeyboardEvent.code: the key's place on the keyboard, not its letter
    uint8_t pcCode;
};

// As on a PC, the keypad shares its codes with the grey cursor keys, so keypad 8 is the up arrow
// whether Num Lock is on or off; Pause, six bytes long in set 1, takes the free code 84.
// clang-format off
inline constexpr KeyPosition KEY_POSITIONS[] = {
    {"Escape", 1}, {"Digit1", 2}, {"Digit2", 3}, {"Digit3", 4}, {"Digit4", 5}, {"Digit5", 6},
    {"Digit6", 7}, {"Digit7", 8}, {"Digit8", 9}, {"Digit9", 10}, {"Digit0", 11}, {"Minus", 12},
    {"Equal", 13}, {"Backspace", 14}, {"Tab", 15}, {"KeyQ", 16}, {"KeyW", 17}, {"KeyE", 18},
    {"KeyR", 19}, {"KeyT", 20}, {"KeyY", 21}, {"KeyU", 22}, {"KeyI", 23}, {"KeyO", 24},
    {"KeyP", 25}, {"BracketLeft", 26}, {"BracketRight", 27}, {"Enter", 28}, {"ControlLeft", 29},
    {"KeyA", 30}, {"KeyS", 31}, {"KeyD", 32}, {"KeyF", 33}, {"KeyG", 34}, {"KeyH", 35},
    {"KeyJ", 36}, {"KeyK", 37}, {"KeyL", 38}, {"Semicolon", 39}, {"Quote", 40},
    {"Backquote", 41}, {"ShiftLeft", 42}, {"Backslash", 43}, {"IntlHash", 43}, {"KeyZ", 44},
    {"KeyX", 45}, {"KeyC", 46}, {"KeyV", 47}, {"KeyB", 48}, {"KeyN", 49}, {"KeyM", 50},
    {"Comma", 51}, {"Period", 52}, {"Slash", 53}, {"ShiftRight", 54}, {"NumpadMultiply", 55},
    {"PrintScreen", 55}, {"AltLeft", 56}, {"AltRight", 56}, {"Space", 57}, {"CapsLock", 58},
    {"F1", 59}, {"F2", 60}, {"F3", 61}, {"F4", 62}, {"F5", 63}, {"F6", 64}, {"F7", 65},
    {"F8", 66}, {"F9", 67}, {"F10", 68}, {"NumLock", 69}, {"ScrollLock", 70}, {"Numpad7", 71},
    {"Home", 71}, {"Numpad8", 72}, {"ArrowUp", 72}, {"Numpad9", 73}, {"PageUp", 73},
    {"NumpadSubtract", 74}, {"Numpad4", 75}, {"ArrowLeft", 75}, {"Numpad5", 76},
    {"Numpad6", 77}, {"ArrowRight", 77}, {"NumpadAdd", 78}, {"Numpad1", 79}, {"End", 79},
    {"Numpad2", 80}, {"ArrowDown", 80}, {"Numpad3", 81}, {"PageDown", 81}, {"Numpad0", 82},
    {"Insert", 82}, {"NumpadDecimal", 83}, {"Delete", 83}, {"IntlBackslash", 86}, {"F11", 87},
    {"F12", 88}, {"MetaLeft", 91}, {"MetaRight", 92}, {"ContextMenu", 93},
    {"ControlRight", 29}, {"NumpadDivide", 53}, {"NumpadEnter", 28}, {"Pause", 84},
};
// clang-format on

// The set-1 scan code of the key at that position, or NO_SCAN_CODE for keys a PC lacks.
inline uint8_t pcScanCode(const char* code) {
    for (KeyPosition position : KEY_POSITIONS) {
        if (std::strcmp(position.code, code) == 0) {
            return position.pcCode;
        }
    }
    return NO_SCAN_CODE;
}

// Keys that type nothing, with Ctrl or without: modifiers and locks.
inline bool isModifier(uint8_t scan) {
    return scan == 29 || scan == 42 || scan == 54 || scan == 56 || scan == 58 || scan == 69 ||
           scan == 70 || scan == 91 || scan == 92;
}

// The control byte a key types by itself (Enter, Backspace, Tab, Escape), or 0.
inline uint8_t controlByte(uint8_t scan) {
    switch (scan) {
        case 28:
            return 13;
        case 14:
            return 8;
        case 15:
            return 9;
        case 1:
            return 27;
        default:
            return 0;
    }
}

// Keys the page leaves to the browser: reload, its own full screen, the developer tools, and
// Ctrl with the keys that open, close or switch tabs and windows (which a page cannot stop anyway).
inline bool leftToBrowser(const char* code, bool ctrl) {
    static constexpr const char* ALWAYS[] = {"F5", "F11", "F12"};
    static constexpr const char* WITH_CTRL[] = {"KeyR", "KeyW",  "KeyT",  "KeyN",  "KeyQ",
                                                "Tab",  "Minus", "Equal", "Digit0"};
    for (const char* key : ALWAYS) {
        if (std::strcmp(key, code) == 0) {
            return true;
        }
    }
    if (ctrl) {
        for (const char* key : WITH_CTRL) {
            if (std::strcmp(key, code) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace glyphcave::web
