// The shapes laid out in straight lines: pillared halls, open arenas and the finale's corridors.
#include "cave/shape_kinds.h"

#include <cmath>
#include <cstdlib>

namespace glyphcave::tools {

namespace {

// Pillars in a hall on a regular grid, off the hall's edge so that doorways stay free: posts
// every second or third cell, 2 x 2 blocks with lanes of one or two cells between, posts in
// every other row, or, in a small hall only, none.
void raisePillars(Plan& plan, Random& random, const Box& hall) {
    struct Pattern {
        int size, spacing;
        bool everyOtherRow;
    };
    static constexpr Pattern PATTERNS[] = {{1, 2, false}, {1, 3, false}, {2, 3, false},
                                           {2, 4, false}, {1, 3, true},  {0, 3, false}};
    int pattern = randomBelow(random, 6);
    if (PATTERNS[pattern].size == 0 && (hall.bottom - hall.top) * (hall.right - hall.left) > 60) {
        pattern = 0;
    }
    const Pattern& chosen = PATTERNS[pattern];
    const int top = hall.top + 1 + randomBelow(random, 2);
    const int left = hall.left + 1 + randomBelow(random, 2);
    if (chosen.size == 0) {
        return;
    }
    for (int row = top; row + chosen.size - 1 < hall.bottom; row += chosen.spacing) {
        if (chosen.everyOtherRow && (row - top) / chosen.spacing % 2 == 1) {
            continue;
        }
        for (int col = left; col + chosen.size - 1 < hall.right; col += chosen.spacing) {
            fillRock(plan, Box{row, col, row + chosen.size - 1, col + chosen.size - 1});
        }
    }
}

// Halls split by straight walls with doorways, each hall with its own pillars.
void splitHall(Plan& plan, Random& random, const Box& hall, double depth) {
    const int height = hall.bottom - hall.top + 1;
    const int width = hall.right - hall.left + 1;
    const int smallest = 5;
    const bool canSplitRows = height >= 2 * smallest + 1;
    const bool canSplitCols = width >= 2 * smallest + 1;
    const bool big = height * width > 150 - roundToInt(80 * depth);
    if ((!canSplitRows && !canSplitCols) || (!big && randomChance(random, 0.6))) {
        raisePillars(plan, random, hall);
        return;
    }
    const bool acrossRows = canSplitRows && (!canSplitCols || height > width ||
                                             (height == width && randomChance(random, 0.5)));
    const int doors = 1 + randomChance(random, 0.6 - 0.5 * depth);
    if (acrossRows) {
        const int wall = randomBetween(random, hall.top + smallest, hall.bottom - smallest);
        for (int col = hall.left; col <= hall.right; ++col) {
            fillRock(plan, wall, col);
        }
        for (int door = 0; door < doors; ++door) {
            carve(plan, wall, randomBetween(random, hall.left, hall.right));
        }
        splitHall(plan, random, Box{hall.top, hall.left, wall - 1, hall.right}, depth);
        splitHall(plan, random, Box{wall + 1, hall.left, hall.bottom, hall.right}, depth);
    } else {
        const int wall = randomBetween(random, hall.left + smallest, hall.right - smallest);
        for (int row = hall.top; row <= hall.bottom; ++row) {
            fillRock(plan, row, wall);
        }
        for (int door = 0; door < doors; ++door) {
            carve(plan, randomBetween(random, hall.top, hall.bottom), wall);
        }
        splitHall(plan, random, Box{hall.top, hall.left, hall.bottom, wall - 1}, depth);
        splitHall(plan, random, Box{hall.top, wall + 1, hall.bottom, hall.right}, depth);
    }
}

}  // namespace

void buildHalls(Plan& plan, Random& random, double depth) {
    // A rock margin inside the floor limits leaves wall cells where the exit can be set.
    const Box all{FLOOR_FIRST + 1 + randomBelow(random, 2),
                  FLOOR_FIRST + 1 + randomBelow(random, 2), FLOOR_LAST - 1 - randomBelow(random, 2),
                  FLOOR_LAST - 1 - randomBelow(random, 2)};
    carveBox(plan, all);
    splitHall(plan, random, all, depth);
}

void buildArena(Plan& plan, Random& random, double depth) {
    const int margin = randomBelow(random, 3);
    const Box area{FLOOR_FIRST + margin, FLOOR_FIRST + margin, FLOOR_LAST - margin,
                   FLOOR_LAST - margin};
    const double middle = (area.top + area.bottom) / 2.0;
    const double radius = (area.bottom - area.top) / 2.0 + 0.5;
    const int form = randomBelow(random, 4);
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int col = area.left; col <= area.right; ++col) {
            const double dr = std::abs(row - middle);
            const double dc = std::abs(col - middle);
            const bool open = form == 0   ? true
                              : form == 1 ? dr * dr + dc * dc <= radius * radius + 8
                              : form == 2
                                  ? dr + dc <= radius * 1.45
                                  : dr <= radius * 0.45 || dc <= radius * 0.45 || dr + dc <= radius;
            if (open) {
                carve(plan, row, col);
            }
        }
    }
    const int pillars = 3 + roundToInt(10 * depth) + randomBelow(random, 4);
    for (int pillar = 0; pillar < pillars; ++pillar) {
        const int row = randomBetween(random, area.top + 2, area.bottom - 3);
        const int col = randomBetween(random, area.left + 2, area.right - 3);
        const int size = 1 + randomChance(random, 0.5);
        fillRock(plan, Box{row, col, row + size - 1, col + size - 1});
    }
}

// The last level: the longest way there is, through every enemy of the level. Corridors run
// across the whole level, each joined to the next at alternate ends; the start is at the
// closed end of the first, and the far end of the last keeps wall niches for the exit.
// Whoever stands in the corridor the player walks comes straight at him.
void carveFinale(Plan& plan) {
    constexpr int LEFT = FLOOR_FIRST + 1, RIGHT = FLOOR_LAST - 1;
    int lane = 0;
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST - 1; row += 2, ++lane) {
        carveStraight(plan, row, LEFT, row, RIGHT);
        if (row + 2 <= FLOOR_LAST - 1) {
            carve(plan, row + 1, lane % 2 == 0 ? RIGHT : LEFT);
        }
    }
    plan.startRow = FLOOR_FIRST;
    plan.startCol = LEFT;
}

}  // namespace glyphcave::tools
