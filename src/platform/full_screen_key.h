// full_screen_key.h -- Alt+Enter, which switches full screen in every backend: its press, its
// repeats and its release go nowhere else, so the game never sees an Enter it was not sent
#pragma once

namespace glyphcave {

// The keys whose press switched full screen, by the backend's own key numbers 0..KEYS - 1.
template <int KEYS>
struct FullScreenKeys {
    bool swallowed[KEYS] = {};
};

enum class KeyPress : unsigned char {
    FOR_GAME,   // any other press: the game's
    SWITCH,     // Alt+Enter pressed: the backend switches full screen
    SWALLOWED,  // a repeat of Alt+Enter or of the key held since: nothing
};

// What a press of `key` (0..KEYS - 1) is; `altEnter` when it is Enter with Alt held.
template <int KEYS>
KeyPress fullScreenPress(FullScreenKeys<KEYS>& keys, int key, bool altEnter, bool repeat) {
    if (altEnter && !repeat) {
        keys.swallowed[key] = true;
        return KeyPress::SWITCH;
    }
    return altEnter || keys.swallowed[key] ? KeyPress::SWALLOWED : KeyPress::FOR_GAME;
}

// A release of `key`: true when it ends a press that switched full screen, which the game never
// saw, so neither does it see the release.
template <int KEYS>
bool fullScreenRelease(FullScreenKeys<KEYS>& keys, int key) {
    if (!keys.swallowed[key]) {
        return false;
    }
    keys.swallowed[key] = false;
    return true;
}

}  // namespace glyphcave
