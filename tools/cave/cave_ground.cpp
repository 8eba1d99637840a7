// Tidying a level's ground after its shape is carved: corners opened, pieces of floor counted
// and the largest kept, steps counted over floor.
#include "cave/cave_ground.h"

#include <deque>
#include <utility>

namespace glyphcave::tools {

namespace {

// Opens one rock cell of the square with its top left corner at the cell if its floor meets
// only diagonally; false if it does not.
bool openCornerAt(Plan& plan, Random& random, int row, int col) {
    const bool a = isFloorIn(plan, row, col), b = isFloorIn(plan, row, col + 1);
    const bool c = isFloorIn(plan, row + 1, col), d = isFloorIn(plan, row + 1, col + 1);
    if (a && d && !b && !c) {
        randomChance(random, 0.5) ? carve(plan, row, col + 1) : carve(plan, row + 1, col);
        return true;
    }
    if (b && c && !a && !d) {
        randomChance(random, 0.5) ? carve(plan, row, col) : carve(plan, row + 1, col + 1);
        return true;
    }
    return false;
}

// Gives the cells that `steps` reaches the piece number; returns how many there are.
int markPiece(const Steps& steps, std::array<std::array<int, LEVEL_SIDE>, LEVEL_SIDE>& piece,
              int number) {
    int size = 0;
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            if (steps[row][col] >= 0) {
                piece[row][col] = number;
                ++size;
            }
        }
    }
    return size;
}

}  // namespace

void openCornerContacts(Plan& plan, Random& random) {
    for (bool changed = true; changed;) {
        changed = false;
        for (int row = FLOOR_FIRST; row < FLOOR_LAST; ++row) {
            for (int col = FLOOR_FIRST; col < FLOOR_LAST; ++col) {
                changed |= openCornerAt(plan, random, row, col);
            }
        }
    }
}

Steps stepsFrom(const Plan& plan, int fromRow, int fromCol, int limit) {
    Steps steps;
    for (auto& row : steps) {
        row.fill(-1);
    }
    steps[fromRow][fromCol] = 0;
    std::deque<std::pair<int, int>> queue{{fromRow, fromCol}};
    while (!queue.empty()) {
        const auto [row, col] = queue.front();
        queue.pop_front();
        if (steps[row][col] == limit) {
            continue;
        }
        for (int direction = 0; direction < SIDE_COUNT; ++direction) {
            const int nextRow = row + ROW_STEP[direction];
            const int nextCol = col + COL_STEP[direction];
            if (isFloorIn(plan, nextRow, nextCol) && steps[nextRow][nextCol] < 0) {
                steps[nextRow][nextCol] = steps[row][col] + 1;
                queue.emplace_back(nextRow, nextCol);
            }
        }
    }
    return steps;
}

int keepLargestPiece(Plan& plan) {
    std::array<std::array<int, LEVEL_SIDE>, LEVEL_SIDE> piece{};
    int pieces = 0, largest = 0, largestSize = 0;
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (!isFloorIn(plan, row, col) || piece[row][col] != 0) {
                continue;
            }
            ++pieces;
            const int size =
                markPiece(stepsFrom(plan, row, col, LEVEL_SIDE * LEVEL_SIDE), piece, pieces);
            if (size > largestSize) {
                largestSize = size, largest = pieces;
            }
        }
    }
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            if (plan.ground[row][col] == FLOOR && piece[row][col] != largest) {
                plan.ground[row][col] = ROCK;
            }
        }
    }
    return largestSize;
}

}  // namespace glyphcave::tools
