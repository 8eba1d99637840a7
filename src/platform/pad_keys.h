// pad_keys.h -- the keys a game pad's buttons and stick stand for, and the key events one
// button sends; shared by the backends that read pads, without SDL or the browser
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace glyphcave {

// The buttons of a pad in the usual layout, by position: A below, B right, X left, Y above.
enum class PadButton : uint8_t { UP, DOWN, LEFT, RIGHT, A, B, X, Y, START };
inline constexpr int PAD_BUTTONS = 9;
// A stick counts as pushed beyond this part of its way, and as back once within RELEASE of it.
inline constexpr double STICK_PRESS = 0.5;
inline constexpr double STICK_RELEASE = 0.3;
inline constexpr int STICK_NONE = -1;

namespace pad_scan {
inline constexpr uint8_t ESCAPE = 1;
inline constexpr uint8_t Q = 16;
inline constexpr uint8_t R = 19;
inline constexpr uint8_t Y = 21;
inline constexpr uint8_t P = 25;
inline constexpr uint8_t ENTER = 28;
inline constexpr uint8_t S = 31;
inline constexpr uint8_t K = 37;
inline constexpr uint8_t C = 46;
inline constexpr uint8_t N = 49;
inline constexpr uint8_t SPACE = 57;
inline constexpr uint8_t UP = 72;
inline constexpr uint8_t LEFT = 75;
inline constexpr uint8_t RIGHT = 77;
inline constexpr uint8_t DOWN = 80;
}  // namespace pad_scan

// What each button of one pad holds down now (a scan code, 0 for nothing): a button let go
// lets go the key it pressed, though the game asks for something else by then. One per pad,
// cleared when the pad is taken.
struct PadHeld {
    uint8_t key[PAD_BUTTONS];
    int stick;  // the direction the left stick holds (a PadButton UP..RIGHT), or STICK_NONE
};

// Whether the letter is among the LETTERS choices given to askFor ("S:save and leave|Q:give up").
inline bool choicesOffer(const char* choices, char letter) {
    if (!choices) {
        return false;
    }
    for (const char* at = choices; *at; ++at) {
        if ((at == choices || at[-1] == '|') && *at == letter) {
            return true;
        }
    }
    return false;
}

// The scan code the button stands for while the game asks for `asking`, or 0 for none. On the
// title every direction moves the highlight as Space does and A or Start chooses; in a letter
// question A is Y, B is N, X is S (or R) and Y is Q (or K) where the game takes them; A and Start
// end a typed line; elsewhere A is Space, B Escape and Start P.
inline uint8_t padKey(PadButton button, Asking asking, const char* choices) {
    bool title = asking == Asking::TITLE;
    bool letters = asking == Asking::LETTERS;
    switch (button) {
        case PadButton::UP:
            return title ? pad_scan::SPACE : pad_scan::UP;
        case PadButton::DOWN:
            return title ? pad_scan::SPACE : pad_scan::DOWN;
        case PadButton::LEFT:
            return title ? pad_scan::SPACE : pad_scan::LEFT;
        case PadButton::RIGHT:
            return title ? pad_scan::SPACE : pad_scan::RIGHT;
        case PadButton::A:
            if (letters && choicesOffer(choices, 'Y')) {
                return pad_scan::Y;
            }
            return title || asking == Asking::LINE ? pad_scan::ENTER : pad_scan::SPACE;
        case PadButton::B:
            return letters && choicesOffer(choices, 'N') ? pad_scan::N : pad_scan::ESCAPE;
        case PadButton::X:
            if (letters && choicesOffer(choices, 'S')) {
                return pad_scan::S;
            }
            return letters && choicesOffer(choices, 'R') ? pad_scan::R : 0;
        case PadButton::Y:
            if (letters && choicesOffer(choices, 'Q')) {
                return pad_scan::Q;
            }
            return letters && choicesOffer(choices, 'K') ? pad_scan::K : 0;
        case PadButton::START:
            return title || asking == Asking::LINE ? pad_scan::ENTER : pad_scan::P;
    }
    return 0;
}

// The byte a key the pads and the touch controls press types (the letters: those the game's
// questions take), or -1 for a key that types no character (the arrows), 0 for one they never
// press.
inline int typedByKey(uint8_t scan) {
    switch (scan) {
        case pad_scan::ESCAPE:
            return 27;
        case pad_scan::ENTER:
            return 13;
        case pad_scan::SPACE:
            return ' ';
        case pad_scan::P:
            return 'p';
        case pad_scan::S:
            return 's';
        case pad_scan::Q:
            return 'q';
        case pad_scan::Y:
            return 'y';
        case pad_scan::N:
            return 'n';
        case pad_scan::R:
            return 'r';
        case pad_scan::K:
            return 'k';
        case pad_scan::C:
            return 'c';
        case pad_scan::UP:
        case pad_scan::DOWN:
        case pad_scan::LEFT:
        case pad_scan::RIGHT:
            return -1;
        default:
            return 0;
    }
}

// The events of a key pressed as a keyboard presses it: down, then its typed entry. Gives
// their count (0 for a key the pads never press), at most 2, in `out`.
inline int keyPressEvents(uint8_t scan, KeyEvent out[2]) {
    int typed = typedByKey(scan);
    if (typed == 0) {
        return 0;
    }
    out[0] = {KeyEventKind::KEY_DOWN, scan};
    out[1] = typed < 0 ? KeyEvent{KeyEventKind::TYPED_KEY, scan}
                       : KeyEvent{KeyEventKind::TYPED_BYTE, static_cast<uint8_t>(typed)};
    return 2;
}

// A button went down or up: the key events it sends, at most 2, into `out`, and their count.
// A button already down, or up without having pressed a key, sends nothing.
inline int padButtonEvents(PadHeld& held, PadButton button, bool down, Asking asking,
                           const char* choices, KeyEvent out[2]) {
    uint8_t& key = held.key[static_cast<int>(button)];
    if (!down) {
        if (key == 0) {
            return 0;
        }
        out[0] = {KeyEventKind::KEY_UP, key};
        key = 0;
        return 1;
    }
    if (key != 0) {
        return 0;
    }
    int count = keyPressEvents(padKey(button, asking, choices), out);
    if (count > 0) {
        key = out[0].code;
    }
    return count;
}

// The direction the left stick holds at (x, y), each -1..1 with y down, given the one it held:
// the axis pushed furthest beyond STICK_PRESS, and a held direction stays until its axis is
// back within STICK_RELEASE, so a stick at the edge does not flicker.
inline int stickDirection(double x, double y, int holding) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return STICK_NONE;
    }
    auto along = [&](int direction) {
        switch (static_cast<PadButton>(direction)) {
            case PadButton::UP:
                return -y;
            case PadButton::DOWN:
                return y;
            case PadButton::LEFT:
                return -x;
            default:
                return x;
        }
    };
    if (holding != STICK_NONE && along(holding) > STICK_RELEASE) {
        return holding;
    }
    if (std::fabs(x) < STICK_PRESS && std::fabs(y) < STICK_PRESS) {
        return STICK_NONE;
    }
    if (std::fabs(x) > std::fabs(y)) {
        return static_cast<int>(x > 0 ? PadButton::RIGHT : PadButton::LEFT);
    }
    return static_cast<int>(y > 0 ? PadButton::DOWN : PadButton::UP);
}

// The stick moved to (x, y): lets go the direction it held and presses the new one, as a
// d-pad would; the events, at most 3, into `out`, and their count.
inline int stickEvents(PadHeld& held, double x, double y, Asking asking, const char* choices,
                       KeyEvent out[3]) {
    int now = stickDirection(x, y, held.stick);
    if (now == held.stick) {
        return 0;
    }
    int count = 0;
    if (held.stick != STICK_NONE) {
        count +=
            padButtonEvents(held, static_cast<PadButton>(held.stick), false, asking, choices, out);
    }
    held.stick = now;
    if (now != STICK_NONE) {
        count +=
            padButtonEvents(held, static_cast<PadButton>(now), true, asking, choices, out + count);
    }
    return count;
}

// A pad pulled out: every key it held let go, into `out` (room for PAD_BUTTONS), and their
// count; the pad's record is cleared.
inline int padGoneEvents(PadHeld& held, KeyEvent out[PAD_BUTTONS]) {
    int count = 0;
    for (uint8_t& key : held.key) {
        if (key != 0) {
            out[count++] = {KeyEventKind::KEY_UP, key};
        }
    }
    std::memset(held.key, 0, sizeof held.key);
    held.stick = STICK_NONE;
    return count;
}

}  // namespace glyphcave
