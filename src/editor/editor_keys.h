// editor_keys.h -- what each typed key does in each of the editor's modes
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
inline constexpr uint8_t KEY_H = 35;
inline constexpr uint8_t KEY_S = 31;
inline constexpr uint8_t KEY_V = 47;
inline constexpr uint8_t KEY_X = 45;
inline constexpr uint8_t KEY_Y = 21;
inline constexpr uint8_t KEY_Z = 44;

// Closes the open map: the editor ends when it was started with the map's name, otherwise the
// chooser comes back. Unsaved changes are lost; ask first.
void leaveMap();

// Whether either Shift key is held now; the mouse reads it too, to mark a selection.
bool shiftHeld();

// One typed-key entry (one byte, or 255 and a scan code), as the pass handles it: it acts as
// the editor's current mode says. An empty entry does nothing.
void handleTypedKey(const std::string& entry);

}  // namespace glyphcave
