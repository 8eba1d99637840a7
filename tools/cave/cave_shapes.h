// cave_shapes.h -- the ground of one level as the generator plans it, and the shapes it carves
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "cave/cave_generator.h"
#include "levels/cell_sides.h"
#include "levels/seeded_random.h"

namespace glyphcave::tools {

enum Ground : uint8_t { ROCK, FLOOR, EXIT };

// One level while it is made: rock, floor and the exit, and the start once it is chosen.
// Made all rock by value-initialisation and owned by the level being built.
struct Plan {
    uint8_t ground[LEVEL_SIDE][LEVEL_SIDE];
    int startRow, startCol;
};

// Rows top..bottom and columns left..right, both ends included.
struct Box {
    int top, left, bottom, right;
};

inline int randomBetween(Random& random, int low, int high) {
    return low + randomBelow(random, high - low + 1);
}

inline int roundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

// Rows and columns FLOOR_FIRST..FLOOR_LAST, the only cells that may become floor.
inline bool inside(int row, int col) {
    return row >= FLOOR_FIRST && row <= FLOOR_LAST && col >= FLOOR_FIRST && col <= FLOOR_LAST;
}

inline bool isFloorIn(const Plan& plan, int row, int col) {
    return inside(row, col) && plan.ground[row][col] == FLOOR;
}

// Floor or rock at a cell, over a box, or (floor) along a row or a column with both ends
// included; cells outside FLOOR_FIRST..FLOOR_LAST are left alone.
void carve(Plan& plan, int row, int col);
void fillRock(Plan& plan, int row, int col);
void carveBox(Plan& plan, const Box& box);
void fillRock(Plan& plan, const Box& box);
void carveStraight(Plan& plan, int fromRow, int fromCol, int toRow, int toCol);

// Carves a level of the shape into an all-rock plan, drawing from `random`; `depth` runs
// from 0 (the first level, easy) to 1 (the hardest the cave reaches). Floor may come in
// several pieces and meet at corners; the generator tidies that afterwards. A shape may set
// the start; otherwise it stays at row 0, column 0 for the generator to choose.
void carveShape(Plan& plan, Random& random, LevelShape shape, double depth);

}  // namespace glyphcave::tools
