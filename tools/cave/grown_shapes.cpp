// The shapes grown cell by cell: caverns by cellular growth, mazes by a growing tree.
#include "cave/shape_kinds.h"

#include <array>
#include <cstddef>
#include <vector>

namespace glyphcave::tools {

namespace {

constexpr int SIDE = LEVEL_SIDE;

// Counts the cell itself as well, so reach 1 looks at 9 cells and reach 2 at 25. Cells off the
// level count as rock, and testing that first keeps the array index in range.
int rockAround(const std::array<std::array<bool, SIDE>, SIDE>& rock, int row, int col, int reach) {
    int count = 0;
    for (int dr = -reach; dr <= reach; ++dr) {
        for (int dc = -reach; dc <= reach; ++dc) {
            const int r = row + dr, c = col + dc;
            count += !insideLevel(r, c) || rock[r][c];
        }
    }
    return count;
}

}  // namespace

// Cellular growth: rock where most of the neighbourhood is rock; in the first rounds also
// where a wide neighbourhood is almost free of it, which breaks up open ground with pillars.
void growCavern(Plan& plan, Random& random, double depth) {
    const double fill = 0.45 + 0.05 * depth;
    std::array<std::array<bool, SIDE>, SIDE> rock{};
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            // Cells outside the floor limits are rock from the start and draw no random number;
            // the rounds below never change them, so the cavern stays closed at its rim.
            rock[row][col] = !inside(row, col) || randomChance(random, fill);
        }
    }
    for (int round = 0; round < 7; ++round) {
        // Each round writes to a copy, so that every cell is judged by the round before and not by
        // neighbours already changed in this one.
        auto next = rock;
        for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
            for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
                // With 5 of 9 needed, a rock cell stays with four rock neighbours, while a floor
                // cell turns to rock only with five. The second test stops after four rounds,
                // leaving three that only smooth what it made.
                next[row][col] = rockAround(rock, row, col, 1) >= 5 ||
                                 (round < 4 && rockAround(rock, row, col, 2) <= 2);
            }
        }
        rock = next;
    }
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (!rock[row][col]) {
                carve(plan, row, col);
            }
        }
    }
}

void digMaze(Plan& plan, Random& random, double depth) {
    const int rowOrigin = FLOOR_FIRST + randomBelow(random, 2);
    const int colOrigin = FLOOR_FIRST + randomBelow(random, 2);
    const int rows = (FLOOR_LAST - rowOrigin) / 2 + 1;
    const int cols = (FLOOR_LAST - colOrigin) / 2 + 1;
    auto rowOf = [&](int cell) { return rowOrigin + 2 * (cell / cols); };
    auto colOf = [&](int cell) { return colOrigin + 2 * (cell % cols); };
    std::vector<bool> visited(static_cast<size_t>(rows * cols), false);
    // Growing tree: taking the newest cell gives long winding passages, a random one short
    // branches; deeper mazes take the newest more often.
    const double newest = 0.5 + 0.5 * depth;
    std::vector<int> active{randomBelow(random, rows * cols)};
    visited[static_cast<size_t>(active[0])] = true;
    carve(plan, rowOf(active[0]), colOf(active[0]));
    while (!active.empty()) {
        const size_t pick =
            randomChance(random, newest)
                ? active.size() - 1
                : static_cast<size_t>(randomBelow(random, static_cast<int>(active.size())));
        const int cell = active[pick];
        int choices[4];
        int count = 0;
        for (int direction = 0; direction < SIDE_COUNT; ++direction) {
            const int row = cell / cols + ROW_STEP[direction];
            const int col = cell % cols + COL_STEP[direction];
            if (row >= 0 && row < rows && col >= 0 && col < cols &&
                !visited[static_cast<size_t>(row * cols + col)]) {
                choices[count++] = row * cols + col;
            }
        }
        if (count == 0) {
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        const int next = choices[randomBelow(random, count)];
        visited[static_cast<size_t>(next)] = true;
        carveStraight(plan, rowOf(cell), colOf(cell), rowOf(next), colOf(next));
        active.push_back(next);
    }
    // Braiding: shallow mazes get loops where dead ends were, so a pursued player can circle.
    const double braid = 0.05 + 0.5 * (1 - depth);
    for (int cell = 0; cell < rows * cols; ++cell) {
        const int row = rowOf(cell);
        const int col = colOf(cell);
        int open = 0;
        for (int direction = 0; direction < SIDE_COUNT; ++direction) {
            open += isFloorIn(plan, row + ROW_STEP[direction], col + COL_STEP[direction]);
        }
        if (open == 1 && randomChance(random, braid)) {
            const int direction = randomBelow(random, 4);
            const int wallRow = row + ROW_STEP[direction];
            const int wallCol = col + COL_STEP[direction];
            if (inside(row + 2 * ROW_STEP[direction], col + 2 * COL_STEP[direction])) {
                carve(plan, wallRow, wallCol);
            }
        }
    }
    const int plazas = randomBelow(random, 1 + roundToInt(2 * (1 - depth)));
    for (int plaza = 0; plaza < plazas; ++plaza) {
        const int cell = randomBelow(random, rows * cols);
        carveBox(plan, Box{rowOf(cell), colOf(cell), rowOf(cell) + 2, colOf(cell) + 2});
    }
}

}  // namespace glyphcave::tools
