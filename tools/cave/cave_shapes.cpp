// Carving a level: the cells, boxes and lines every shape is drawn with, and the choice of shape.
#include "cave/cave_shapes.h"

#include "cave/shape_kinds.h"

namespace glyphcave::tools {

// Whatever the cell held is overwritten. The bounds check here lets callers pass boxes and lines
// that reach past the floor limits and have them clipped.
void carve(Plan& plan, int row, int col) {
    if (inside(row, col)) {
        plan.ground[row][col] = FLOOR;
    }
}

void fillRock(Plan& plan, int row, int col) {
    if (inside(row, col)) {
        plan.ground[row][col] = ROCK;
    }
}

void carveBox(Plan& plan, const Box& box) {
    for (int row = box.top; row <= box.bottom; ++row) {
        for (int col = box.left; col <= box.right; ++col) {
            carve(plan, row, col);
        }
    }
}

void fillRock(Plan& plan, const Box& box) {
    for (int row = box.top; row <= box.bottom; ++row) {
        for (int col = box.left; col <= box.right; ++col) {
            fillRock(plan, row, col);
        }
    }
}

// The ends must share a row or a column (or lie on an exact diagonal), as the loop stops only on
// the target cell: from (2, 2) to (4, 7) it would step past and never end. Equal ends carve one
// cell.
void carveStraight(Plan& plan, int fromRow, int fromCol, int toRow, int toCol) {
    const int rowStep = (toRow > fromRow) - (toRow < fromRow);
    const int colStep = (toCol > fromCol) - (toCol < fromCol);
    for (int row = fromRow, col = fromCol;; row += rowStep, col += colStep) {
        carve(plan, row, col);
        if (row == toRow && col == toCol) {
            break;
        }
    }
}

// The plan must still be all rock, since most shapes only add floor and count on rock being there.
// The finale takes neither `random` nor `depth`, so it comes out the same each time and draws no
// numbers.
void carveShape(Plan& plan, Random& random, LevelShape shape, double depth) {
    switch (shape) {
        case LevelShape::ROOMS:
            carveRooms(plan, random, depth);
            break;
        case LevelShape::CAVERN:
            growCavern(plan, random, depth);
            break;
        case LevelShape::MAZE:
            digMaze(plan, random, depth);
            break;
        case LevelShape::HALLS:
            buildHalls(plan, random, depth);
            break;
        case LevelShape::ARENA_FLOOR:
            buildArena(plan, random, depth);
            break;
        case LevelShape::FINALE:
            carveFinale(plan);
            break;
    }
}

}  // namespace glyphcave::tools
