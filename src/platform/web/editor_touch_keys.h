// editor_touch_keys.h -- the key events of the map editor's touch controls: any key of a PC
// keyboard, alone or with Ctrl, pressed and let go as the keyboard sends them
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/pad_keys.h"
#include "platform/platform.h"
#include "platform/web/web_keys.h"

namespace glyphcave::web {

// A control's code: the key's PC scan code 1..127, plus WITH_CTRL for the key with Ctrl held.
inline constexpr int WITH_CTRL = 128;
inline constexpr uint8_t CTRL_SCAN = 29;

// The letter a..z the key at `scan` types on a US keyboard, or 0 for a key of no letter.
inline char usLetter(uint8_t scan) {
    static constexpr const char* ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr uint8_t FIRST[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
        if (scan >= FIRST[row] && scan - FIRST[row] < static_cast<int>(std::strlen(ROWS[row]))) {
            return ROWS[row][scan - FIRST[row]];
        }
    }
    return 0;
}

// The events of the control `code` going down (`down`) or up, into `out`, and their count (at
// most 3; 0 for a code that names no key). Down: the key held, then what it types: a
// modifier nothing, Enter, Tab, Backspace and Escape their byte, a letter its lower case, any
// other key itself; with Ctrl, Ctrl held first and a letter as Ctrl + that letter. Up: the key
// let go, then Ctrl.
inline int editorTouchEvents(int code, bool down, KeyEvent out[3]) {
    if (code <= 0 || code >= 2 * WITH_CTRL || code == WITH_CTRL) {
        return 0;
    }
    const bool ctrl = code > WITH_CTRL;
    const auto scan = static_cast<uint8_t>(code % WITH_CTRL);
    int count = 0;
    if (!down) {
        out[count++] = {KeyEventKind::KEY_UP, scan};
        if (ctrl) {
            out[count++] = {KeyEventKind::KEY_UP, CTRL_SCAN};
        }
        return count;
    }
    const char letter = usLetter(scan);
    if (ctrl) {
        out[count++] = {KeyEventKind::KEY_DOWN, CTRL_SCAN};
        out[count++] = {KeyEventKind::KEY_DOWN, scan};
        out[count++] = letter != 0
                           ? KeyEvent{KeyEventKind::CTRL_LETTER, static_cast<uint8_t>(letter)}
                           : KeyEvent{KeyEventKind::TYPED_KEY, scan};
        return count;
    }
    // The keys the game's own controls press, as they press them.
    count = keyPressEvents(scan, out);
    if (count > 0) {
        return count;
    }
    out[count++] = {KeyEventKind::KEY_DOWN, scan};
    if (isModifier(scan)) {
        return count;
    }
    if (const uint8_t control = controlByte(scan)) {
        out[count++] = {KeyEventKind::TYPED_BYTE, control};
    } else if (letter != 0) {
        out[count++] = {KeyEventKind::TYPED_BYTE, static_cast<uint8_t>(letter)};
    } else {
        out[count++] = {KeyEventKind::TYPED_KEY, scan};
    }
    return count;
}

}  // namespace glyphcave::web
