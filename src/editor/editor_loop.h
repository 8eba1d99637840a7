// editor_loop.h -- the editor's passes: the close request, typed keys, the mouse, the picture
#pragma once

#include <cstdint>
#include <string>

namespace glyphcave {

inline constexpr uint8_t KEY_CTRL = 29;
inline constexpr uint8_t KEY_LEFT_SHIFT = 42;
inline constexpr uint8_t KEY_RIGHT_SHIFT = 54;
inline constexpr uint8_t KEY_PAGE_UP = 73;
inline constexpr uint8_t KEY_PAGE_DOWN = 81;
inline constexpr uint8_t KEY_F1 = 59;
// Ctrl + a letter arrives as 255 and the letter key's scan code.
inline constexpr uint8_t KEY_C = 46;
inline constexpr uint8_t KEY_S = 31;
inline constexpr uint8_t KEY_V = 47;
inline constexpr uint8_t KEY_X = 45;
inline constexpr uint8_t KEY_Y = 21;
inline constexpr uint8_t KEY_Z = 44;

// How the editor starts from its arguments: none, or one empty one (as the game's EDIT MAP
// starts it), shows the chooser; one map name opens maps/NAME.map. False, with nothing opened,
// for a name that is not letters, digits, '-' and '_', or more than one argument.
bool startEditor(int argumentCount, const char* const* arguments);

// One pass: a close request ends the editor (keeping unsaved changes in the recovery file),
// then every typed key and mouse event is handled, then the screen is redrawn when it changed.
void editorPass();
// Passes until the editor ends, giving up the processor when nothing happens.
void runEditor();

// One typed-key entry (one byte, or 255 and a scan code), as the pass handles it.
void handleTypedKey(const std::string& entry);

}  // namespace glyphcave
