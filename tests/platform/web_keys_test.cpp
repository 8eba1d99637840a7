// The browser's keys by place: the same scan codes as the desktop's, what each types by itself,
// and which the page leaves to the browser. The table holds no browser code, so it is read here.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using web::pcScanCode;

TEST(WebKeysTest, EveryKeyPlaceGivesItsPcScanCode) {
    // The letter and digit rows, and the function keys, key by key from the first of each.
    const struct {
        std::vector<std::string> codes;
        uint8_t first;
    } rows[] = {
        {{"KeyQ", "KeyW", "KeyE", "KeyR", "KeyT", "KeyY", "KeyU", "KeyI", "KeyO", "KeyP"}, 16},
        {{"KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL"}, 30},
        {{"KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN", "KeyM"}, 44},
        {{"Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
          "Digit0"},
         2},
        {{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"}, KEY_F1},
    };
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.codes.size(); ++i) {
            EXPECT_EQ(pcScanCode(row.codes[i].c_str()), row.first + i) << row.codes[i];
        }
    }
    // The keys the game and the editor read by name; the keypad's arrows and Enter are the grey
    // ones whether Num Lock is on or off.
    const struct {
        const char* code;
        uint8_t scan;
    } keys[] = {
        {"Escape", KEY_ESCAPE},
        {"Backspace", KEY_BACKSPACE},
        {"Tab", KEY_TAB},
        {"Enter", KEY_ENTER},
        {"NumpadEnter", KEY_ENTER},
        {"ControlLeft", KEY_CTRL},
        {"ControlRight", KEY_CTRL},
        {"ShiftLeft", KEY_LEFT_SHIFT},
        {"ShiftRight", KEY_RIGHT_SHIFT},
        {"Space", KEY_SPACE},
        {"ArrowUp", KEY_UP},
        {"Numpad8", KEY_UP},
        {"ArrowDown", KEY_DOWN},
        {"Numpad2", KEY_DOWN},
        {"ArrowLeft", KEY_LEFT},
        {"Numpad4", KEY_LEFT},
        {"ArrowRight", KEY_RIGHT},
        {"Numpad6", KEY_RIGHT},
        {"Home", KEY_HOME},
        {"Numpad7", KEY_HOME},
        {"End", KEY_END},
        {"Numpad1", KEY_END},
        {"PageUp", KEY_PAGE_UP},
        {"Numpad9", KEY_PAGE_UP},
        {"PageDown", KEY_PAGE_DOWN},
        {"Numpad3", KEY_PAGE_DOWN},
        {"Delete", KEY_DELETE},
        {"NumpadDecimal", KEY_DELETE},
        {"Pause", KEY_PAUSE},
        {"F11", 87},
        {"F12", 88},
        // Places a PC keyboard lacks, and what is no place at all.
        {"Lang1", web::NO_SCAN_CODE},
        {"keya", web::NO_SCAN_CODE},
        {"", web::NO_SCAN_CODE},
        {"KeyA ", web::NO_SCAN_CODE},
    };
    for (const auto& key : keys) {
        EXPECT_EQ(pcScanCode(key.code), key.scan) << '"' << key.code << '"';
    }
}

TEST(WebKeysTest, ModifiersTypeNothingAndFourKeysTypeAControlByte) {
    const struct {
        const char* code;
        bool modifier;
        uint8_t byte;
    } keys[] = {
        {"ControlLeft", true, 0},
        {"ControlRight", true, 0},
        {"ShiftLeft", true, 0},
        {"ShiftRight", true, 0},
        {"AltLeft", true, 0},
        {"AltRight", true, 0},
        {"CapsLock", true, 0},
        {"NumLock", true, 0},
        {"ScrollLock", true, 0},
        {"MetaLeft", true, 0},
        {"MetaRight", true, 0},
        {"Enter", false, ENTER_BYTE},
        {"NumpadEnter", false, ENTER_BYTE},
        {"Backspace", false, BACKSPACE_BYTE},
        {"Tab", false, TAB_BYTE},
        {"Escape", false, ESCAPE_BYTE},
        {"KeyA", false, 0},
        {"Space", false, 0},
        {"ArrowUp", false, 0},
        {"F1", false, 0},
        {"ContextMenu", false, 0},
    };
    for (const auto& key : keys) {
        const uint8_t scan = pcScanCode(key.code);
        ASSERT_NE(scan, web::NO_SCAN_CODE) << key.code;
        EXPECT_EQ(web::isModifier(scan), key.modifier) << key.code;
        EXPECT_EQ(web::controlByte(scan), key.byte) << key.code;
    }
}

// Reload, full screen and the developer tools stay the browser's, and so do Ctrl with the keys
// of tabs, windows and zoom; every shortcut of the editor reaches the game.
TEST(WebKeysTest, OnlyTheBrowsersOwnKeysAreLeftToIt) {
    const struct {
        const char* code;
        bool alone, withCtrl;
    } keys[] = {
        {"F5", true, true},        {"F11", true, true},      {"F12", true, true},
        {"KeyR", false, true},     {"KeyW", false, true},    {"KeyT", false, true},
        {"KeyN", false, true},     {"KeyQ", false, true},    {"Tab", false, true},
        {"Minus", false, true},    {"Equal", false, true},   {"Digit0", false, true},
        {"KeyS", false, false},    {"KeyZ", false, false},   {"KeyY", false, false},
        {"KeyC", false, false},    {"KeyX", false, false},   {"KeyV", false, false},
        {"KeyH", false, false},    {"F1", false, false},     {"Escape", false, false},
        {"ArrowUp", false, false}, {"Digit1", false, false}, {"", false, false},
    };
    for (const auto& key : keys) {
        EXPECT_EQ(web::leftToBrowser(key.code, false), key.alone) << key.code;
        EXPECT_EQ(web::leftToBrowser(key.code, true), key.withCtrl) << key.code << " with Ctrl";
    }
}

}  // namespace
}  // namespace glyphcave
