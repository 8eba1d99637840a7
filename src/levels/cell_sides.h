// cell_sides.h -- the four sides of a cell of a level, and the step to the cell on each
#pragma once

namespace glyphcave {

// Clockwise from up; a side's opposite is (side + 2) % SIDE_COUNT.
enum CellSide : int { SIDE_UP, SIDE_RIGHT, SIDE_DOWN, SIDE_LEFT };
inline constexpr int SIDE_COUNT = 4;

// The step along the rows and along the columns to the cell on each side.
inline constexpr int ROW_STEP[SIDE_COUNT] = {-1, 0, 1, 0};
inline constexpr int COL_STEP[SIDE_COUNT] = {0, 1, 0, -1};

}  // namespace glyphcave
