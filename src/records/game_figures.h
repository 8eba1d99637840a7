// game_figures.h -- the bounds of a game's figures: what play keeps and every file of a game checks
#pragma once

#include <cstdint>

#include "levels/level_store.h"

namespace glyphcave {

// Whips a player can hold.
inline constexpr uint8_t MAX_WHIPS = 100;
// The level of a finished game: the one after the last.
inline constexpr uint8_t FINAL_LEVEL = LAST_LEVEL + 1;

}  // namespace glyphcave
