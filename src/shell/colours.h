// colours.h -- the colours the game draws in, 24-bit 0xRRGGBB
#pragma once

#include <cstdint>

namespace glyphcave {

// The title screen, the text entries and the end of a game.
inline constexpr uint32_t WHITE = 0xFFFFFF;
inline constexpr uint32_t BLACK = 0x000000;
inline constexpr uint32_t RED = 0xFF0000;    // the menu's highlight behind black text
inline constexpr uint32_t GREEN = 0x00FF00;  // the instructions
inline constexpr uint32_t BLUE = 0x0000FF;   // the score board

// Play: the playfield on black.
inline constexpr uint32_t REMEMBERED_COLOUR = 0x492C0C;  // status lines and seen cells
inline constexpr uint32_t LIT_COLOUR = 0xFFFF80;         // cells in sight and the player
inline constexpr uint32_t ENEMY_COLOUR = RED;
inline constexpr uint32_t WHIP_COLOUR = WHITE;

}  // namespace glyphcave
