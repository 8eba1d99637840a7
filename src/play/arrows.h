// arrows.h -- the four arrow keys in the order one pass of play looks at them, with their steps
#pragma once

#include <cstdint>

#include "levels/cell_sides.h"
#include "shell/keyboard.h"

namespace glyphcave {

// An arrow key and the step it makes the player take on the level.
struct Arrow {
    uint8_t key;
    int rowStep, colStep;
};

// The order in which the game's pass looks at the arrows, which the bot follows too.
inline constexpr Arrow ARROWS[4] = {
    {KEY_UP, ROW_STEP[SIDE_UP], COL_STEP[SIDE_UP]},
    {KEY_DOWN, ROW_STEP[SIDE_DOWN], COL_STEP[SIDE_DOWN]},
    {KEY_LEFT, ROW_STEP[SIDE_LEFT], COL_STEP[SIDE_LEFT]},
    {KEY_RIGHT, ROW_STEP[SIDE_RIGHT], COL_STEP[SIDE_RIGHT]},
};

}  // namespace glyphcave
