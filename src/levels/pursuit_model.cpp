// The model behind the map checker's and the editor's enemy figures.
#include "levels/pursuit_model.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "levels/cell_sides.h"
#include "levels/enemy_rules.h"
#include "levels/seeded_random.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

// Simulates enemies chasing a player over a level's floor and averages how many reach him.
// enemyFiguresOf turns a checked level into a FloorGrid and runs waitingPressure and, where an
// exit can be reached, walkingPressure on it. Both gather the cells open to enemies, then for each
// placement draw a fresh Chase with placeEnemies and alternate stepEnemies with whipAround, which
// share the Chase's positions, living flags and taken cells. walkingPressure first fixes the
// player's route with shortestWay. chaseStep runs the same pursuit step on enemies the caller
// holds, without the whip.
FloorGrid floorGridOf(const LevelGrid& level) {
    FloorGrid grid{};
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            grid.floor[row][col] = level.tiles[row][col] == FLOOR_GLYPH;
        }
    }
    return grid;
}

namespace {

using Cell = EnemyCell;

// Cells come row by row, so the same level and start give the same order, on which the picks of a
// seeded shuffle depend.
std::vector<Cell> enemyCells(const FloorGrid& grid, int startRow, int startCol) {
    std::vector<Cell> cells;
    for (int row = ENEMY_START_FIRST; row <= ENEMY_START_LAST; ++row) {
        for (int col = ENEMY_START_FIRST; col <= ENEMY_START_LAST; ++col) {
            if (grid.floor[row][col] && inEnemyStartArea(row, col, startRow, startCol)) {
                cells.push_back(Cell{row, col});
            }
        }
    }
    return cells;
}

// One game's enemies as the model runs them: positions by slot, the cells they hold, and
// which are still in play.
struct Chase {
    std::vector<Cell> enemies;
    std::vector<bool> alive;
    // True for the cells inside the level that living enemies hold. Moves and whips must update it
    // together with the positions, or enemies would be blocked by empty cells or share one.
    bool taken[LEVEL_SIDE][LEVEL_SIDE];
    int met;
};

// A partial shuffle: every set of 51 distinct cells equally likely, as the game's
// redraw-until-free placement gives.
void placeEnemies(Chase& chase, std::vector<Cell>& cells, Random& random) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        // The pick lies between slot and the last cell, so cells already dealt to earlier slots
        // cannot come up again. This needs at least ENEMY_SLOTS cells, which both callers check
        // first.
        const int pick = slot + randomBelow(random, static_cast<int>(cells.size()) - slot);
        std::swap(cells[static_cast<size_t>(slot)], cells[static_cast<size_t>(pick)]);
    }
    chase.enemies.assign(cells.begin(), cells.begin() + ENEMY_SLOTS);
    chase.alive.assign(ENEMY_SLOTS, true);
    for (auto& row : chase.taken) {
        std::fill(std::begin(row), std::end(row), false);
    }
    for (const Cell& enemy : chase.enemies) {
        chase.taken[enemy.row][enemy.col] = true;
    }
    chase.met = 0;
}

// Slot order matters because a move frees its cell at once. With the player at column 9 of a row,
// slot 0 at column 5 and slot 1 at column 4 both advance; with the slots swapped, the one at
// column 4 finds column 5 taken and waits.
void stepEnemies(const FloorGrid& grid, Chase& chase, Cell player) {
    for (size_t slot = 0; slot < chase.enemies.size(); ++slot) {
        if (!chase.alive[slot]) {
            continue;
        }
        Cell& enemy = chase.enemies[slot];
        const PursuitTarget aim = pursuitTarget(enemy.row, enemy.col, player.row, player.col);
        const Cell target{aim.row, aim.col};
        if (insideLevel(target.row, target.col) && grid.floor[target.row][target.col] &&
            !chase.taken[target.row][target.col]) {
            // chaseStep may pass an enemy that stands off the level; it has no entry in taken, and
            // clearing one would write outside the array.
            if (insideLevel(enemy.row, enemy.col)) {
                chase.taken[enemy.row][enemy.col] = false;
            }
            chase.taken[target.row][target.col] = true;
            enemy = target;
        }
    }
}

// The whip: every enemy next to the player leaves the game. True when one did.
bool whipAround(Chase& chase, Cell player) {
    bool hit = false;
    for (size_t slot = 0; slot < chase.enemies.size(); ++slot) {
        const Cell& enemy = chase.enemies[slot];
        if (chase.alive[slot] && std::abs(enemy.row - player.row) <= 1 &&
            std::abs(enemy.col - player.col) <= 1) {
            chase.alive[slot] = false;
            // Freeing the cell lets the enemies behind move up in later steps.
            chase.taken[enemy.row][enemy.col] = false;
            ++chase.met;
            hit = true;
        }
    }
    return hit;
}

std::vector<Cell> shortestWay(const FloorGrid& grid, Cell from, Cell to) {
    int previous[LEVEL_SIDE][LEVEL_SIDE];
    for (auto& row : previous) {
        std::fill(std::begin(row), std::end(row), -1);
    }
    std::vector<Cell> queue{from};
    previous[from.row][from.col] = from.row * LEVEL_SIDE + from.col;
    for (size_t next = 0; next < queue.size(); ++next) {
        const Cell here = queue[next];
        for (int direction = 0; direction < SIDE_COUNT; ++direction) {
            const int row = here.row + ROW_STEP[direction];
            const int col = here.col + COL_STEP[direction];
            if (insideLevel(row, col) && grid.floor[row][col] && previous[row][col] < 0) {
                previous[row][col] = here.row * LEVEL_SIDE + here.col;
                queue.push_back(Cell{row, col});
            }
        }
    }
    std::vector<Cell> way;
    if (previous[to.row][to.col] < 0) {
        return way;
    }
    for (Cell at = to; at.row != from.row || at.col != from.col;) {
        way.push_back(at);
        const int before = previous[at.row][at.col];
        at = Cell{before / LEVEL_SIDE, before % LEVEL_SIDE};
    }
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace

void chaseStep(const FloorGrid& grid, std::vector<EnemyCell>& enemies, int playerRow,
               int playerCol) {
    Chase chase;
    chase.enemies = enemies;
    chase.alive.assign(enemies.size(), true);
    for (auto& row : chase.taken) {
        std::fill(std::begin(row), std::end(row), false);
    }
    for (const Cell& enemy : enemies) {
        if (insideLevel(enemy.row, enemy.col)) {
            chase.taken[enemy.row][enemy.col] = true;
        }
    }
    stepEnemies(grid, chase, Cell{playerRow, playerCol});
    // Slots keep their order and number, so the caller's indices still fit.
    enemies = chase.enemies;
}

Pressure waitingPressure(const FloorGrid& grid, int startRow, int startCol, int steps,
                         int placements, uint64_t seed) {
    std::vector<Cell> cells = enemyCells(grid, startRow, startCol);
    Pressure pressure{0, 0};
    if (static_cast<int>(cells.size()) < ENEMY_SLOTS || placements <= 0) {
        return pressure;
    }
    const Cell player{startRow, startCol};
    Chase chase;
    for (int placement = 0; placement < placements; ++placement) {
        Random random = seededRandom(seed, 0x9A1E, static_cast<uint64_t>(placement));
        placeEnemies(chase, cells, random);
        // One past the last step stands for no arrival: with 20 steps, placements first reached at
        // step 4 and never average (4 + 21) / 2 = 12.5.
        int first = steps + 1;
        for (int step = 1; step <= steps; ++step) {
            stepEnemies(grid, chase, player);
            if (whipAround(chase, player)) {
                first = std::min(first, step);
            }
        }
        pressure.arrivals += chase.met;
        pressure.firstArrival += first;
    }
    pressure.arrivals /= placements;
    pressure.firstArrival /= placements;
    return pressure;
}

Pressure walkingPressure(const FloorGrid& grid, int startRow, int startCol, int goalRow,
                         int goalCol, int placements, uint64_t seed) {
    Pressure pressure{0, 0};
    std::vector<Cell> cells = enemyCells(grid, startRow, startCol);
    // The bounds tests must come before the floor lookups, which would otherwise read outside the
    // grid.
    if (static_cast<int>(cells.size()) < ENEMY_SLOTS || placements <= 0 ||
        !insideLevel(startRow, startCol) || !insideLevel(goalRow, goalCol) ||
        !grid.floor[startRow][startCol] || !grid.floor[goalRow][goalCol]) {
        return pressure;
    }
    const std::vector<Cell> way =
        shortestWay(grid, Cell{startRow, startCol}, Cell{goalRow, goalCol});
    if (way.empty() && (startRow != goalRow || startCol != goalCol)) {
        return pressure;
    }
    Chase chase;
    for (int placement = 0; placement < placements; ++placement) {
        Random random = seededRandom(seed, 0x3A1C, static_cast<uint64_t>(placement));
        placeEnemies(chase, cells, random);
        Cell player{startRow, startCol};
        int first = 0;
        for (size_t move = 0; move < way.size(); ++move) {
            player = way[move];
            bool hit = whipAround(chase, player);
            // Enemies step after every second move of the player. Moves 0 and 1 belong to enemy
            // step 1, moves 2 and 3 to step 2, which is what move / 2 + 1 gives below.
            if (move % 2 == 1) {
                stepEnemies(grid, chase, player);
                // The whip call stands first so that it runs even when the player's own move
                // already hit; the other way round, || would skip it.
                hit = whipAround(chase, player) || hit;
            }
            if (hit && first == 0) {
                first = static_cast<int>(move / 2) + 1;
            }
        }
        pressure.arrivals += chase.met;
        // A way of 6 cells has 3 enemy steps, so a walk without a meeting counts as 4.
        pressure.firstArrival += first == 0 ? static_cast<int>(way.size() / 2) + 1 : first;
    }
    pressure.arrivals /= placements;
    pressure.firstArrival /= placements;
    return pressure;
}

uint64_t levelNumberSeed(int level) {
    return 0x5EED0000u + static_cast<unsigned>(level);
}

uint64_t placementSeedOf(const FloorGrid& grid, const LevelCheck& check) {
    // FNV-1a over what the model reads: the floor, the start and the cell beside the exit.
    uint64_t hash = 0xCBF29CE484222325u;
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 0x100000001B3u;
    };
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        uint64_t bits = 0;
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            bits |= static_cast<uint64_t>(grid.floor[row][col]) << col;
        }
        mix(bits);
    }
    for (int value : {check.startRow, check.startCol, check.besideRow, check.besideCol}) {
        mix(static_cast<uint64_t>(value + 1));
    }
    return hash;
}

EnemyFigures enemyFiguresOf(const LevelGrid& level, const LevelCheck& check, uint64_t seed) {
    EnemyFigures figures{0, 0};
    const bool startOnFloor = insideLevel(check.startRow, check.startCol) &&
                              level.tiles[check.startRow][check.startCol] == FLOOR_GLYPH;
    if (!startOnFloor || check.enemyCells < ENEMY_SLOTS) {
        return figures;
    }
    const FloorGrid grid = floorGridOf(level);
    figures.waitingArrivals =
        waitingPressure(grid, check.startRow, check.startCol, WAITING_STEPS, MODEL_PLACEMENTS, seed)
            .arrivals;
    if (check.exitSteps > 0) {
        figures.walkingArrivals =
            walkingPressure(grid, check.startRow, check.startCol, check.besideRow, check.besideCol,
                            MODEL_PLACEMENTS, seed)
                .arrivals;
    }
    return figures;
}

}  // namespace glyphcave
