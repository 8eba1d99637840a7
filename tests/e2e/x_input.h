// x_input.h -- the keyboard focus, keys and the pointer, sent through the X server with xdotool
//
// Keys are X keysym names as xdotool knows them: "a", "space", "Return", "Left", "KP_Up",
// "alt+Return", or X keycodes ("80", keypad 8: for a keypad keysym xdotool would press Num Lock
// itself). A key held while a test waits is not repeated before REPEAT_DELAY_MS.
#pragma once

#include <string>
#include <vector>

#include "e2e/x_server.h"

namespace glyphcave::e2e {

// How long a plain key press is held: the game acts on release and polls the held keys.
inline constexpr double KEY_HOLD_SECONDS = 0.06;

// Finds the program's window by its process id and gives it the keyboard focus. Xvfb has no
// window manager, so nothing else ever focuses it.
bool focusProgramWindow(XSession& session, double timeoutSeconds = 30);
// Gives the focus to no window at all, as switching to another program does: the program's
// window loses it and no key reaches it until focusProgramWindow.
bool takeFocusAway(XSession& session);

// Real key presses and releases through the X server (xdotool). `keys` is one key or a
// combination ("alt+Return"). pressKey holds the key `holdSeconds`, then releases it.
bool keyDown(XSession& session, const std::string& keys);
bool keyUp(XSession& session, const std::string& keys);
bool pressKey(XSession& session, const std::string& keys, double holdSeconds = KEY_HOLD_SECONDS);
// Types each character of `text` as a key press of its own, `gapSeconds` apart.
bool typeText(XSession& session, const std::string& text, double gapSeconds = 0.1);

// The pointer through the X server, as an xdotool command: {"mousemove", "100", "40"} (screen
// pixels), {"mousedown", "1"}, {"mouseup", "1"}, {"click", "3"}; buttons 4 and 5 are the wheel.
bool mouseAction(XSession& session, const std::vector<std::string>& arguments);

}  // namespace glyphcave::e2e
