// The map checks: a walk over floor from the start, counts of cells, the edges of the level.
#include "levels/map_check.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "levels/cell_sides.h"
#include "levels/enemy_rules.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

namespace {

constexpr int CELLS = LEVEL_SIDE * LEVEL_SIDE;
constexpr int OFF_GRID_START = CELLS;  // the one node that may lie outside the grid
constexpr int NO_DIRECTION = 4;
constexpr int UNREACHED = INT_MAX;

// Positions off the level read as glyph 0, so callers can look at the neighbours of a border cell
// without a range test of their own.
uint8_t tileOf(const LevelGrid& grid, int row, int col) {
    return insideLevel(row, col) ? grid.tiles[row][col] : 0;
}

std::string format(const char* pattern, auto... values) {
    // Text beyond 511 characters is cut off, still properly ended. The values go through a C
    // variable argument list, so their types must fit the pattern.
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// The shortest way from the start to an exit, and the fewest turns among such ways, by a
// breadth-first walk over floor that remembers the direction of the last step.
struct Walk {
    std::array<int, CELLS + 1> steps;
    // One entry per direction of the last step, since the smallest count alone does not tell what
    // the next step costs: after 2 turns, a cell entered downwards is left downwards with 2, but
    // one entered rightwards with 3.
    std::array<std::array<int, NO_DIRECTION + 1>, CELLS + 1> turns;
    // Kept for each node because the position of the off-grid start cannot be worked out from its
    // node number.
    std::array<int, CELLS + 1> row, col;
};

void walkFromStart(const LevelGrid& grid, LevelCheck& check, Walk& walk) {
    walk.steps.fill(UNREACHED);
    for (auto& node : walk.turns) {
        node.fill(UNREACHED);
    }
    const bool startOnLevel = insideLevel(check.startRow, check.startCol);
    const int start = startOnLevel ? check.startRow * LEVEL_SIDE + check.startCol : OFF_GRID_START;
    walk.row[start] = check.startRow;
    walk.col[start] = check.startCol;
    walk.steps[start] = 0;
    walk.turns[start][NO_DIRECTION] = 0;
    std::deque<int> queue{start};
    std::array<bool, CELLS> exitSeen{};
    check.walkableCells = 0;
    check.reachableExits = 0;
    check.exitSteps = check.exitTurns = -1;
    check.exitRow = check.exitCol = check.besideRow = check.besideCol = -1;
    while (!queue.empty()) {
        const int here = queue.front();
        queue.pop_front();
        ++check.walkableCells;
        for (int direction = 0; direction < SIDE_COUNT; ++direction) {
            const int row = walk.row[here] + ROW_STEP[direction];
            const int col = walk.col[here] + COL_STEP[direction];
            if (!insideLevel(row, col)) {
                continue;
            }
            int leastTurns = UNREACHED;
            for (int incoming = 0; incoming <= NO_DIRECTION; ++incoming) {
                if (walk.turns[here][incoming] != UNREACHED) {
                    const bool turning = incoming != NO_DIRECTION && incoming != direction;
                    leastTurns = std::min(leastTurns, walk.turns[here][incoming] + turning);
                }
            }
            const int next = row * LEVEL_SIDE + col;
            const uint8_t tile = tileOf(grid, row, col);
            if (tile == EXIT_GLYPH) {
                const int steps = walk.steps[here] + 1;
                if (!exitSeen[next]) {
                    exitSeen[next] = true;
                    ++check.reachableExits;
                }
                if (check.exitSteps < 0 || steps < check.exitSteps) {
                    check.exitSteps = steps;
                    check.exitTurns = leastTurns;
                    check.exitRow = row;
                    check.exitCol = col;
                    check.besideRow = walk.row[here];
                    check.besideCol = walk.col[here];
                } else if (steps == check.exitSteps) {
                    check.exitTurns = std::min(check.exitTurns, leastTurns);
                }
            }
            if (tile != FLOOR_GLYPH) {
                continue;
            }
            if (walk.steps[next] == UNREACHED) {
                walk.steps[next] = walk.steps[here] + 1;
                walk.row[next] = row;
                walk.col[next] = col;
                queue.push_back(next);
            }
            if (walk.steps[next] == walk.steps[here] + 1) {
                walk.turns[next][direction] = std::min(walk.turns[next][direction], leastTurns);
            }
        }
    }
}

void countCells(const LevelGrid& grid, LevelCheck& check) {
    check.floorCells = check.exitGlyphs = check.enemyCells = 0;
    check.openCells = check.deadEnds = 0;
    check.floorTop = check.floorLeft = check.floorBottom = check.floorRight = -1;
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            const uint8_t tile = tileOf(grid, row, col);
            check.exitGlyphs += tile == EXIT_GLYPH;
            if (tile != FLOOR_GLYPH) {
                continue;
            }
            ++check.floorCells;
            // The scan runs row by row, so the first floor cell settles the top, while the bottom
            // is overwritten until the last one. Without floor, all four bounds stay -1.
            if (check.floorTop < 0) {
                check.floorTop = row;
                check.floorLeft = check.floorRight = col;
            }
            check.floorBottom = row;
            check.floorLeft = std::min(check.floorLeft, col);
            check.floorRight = std::max(check.floorRight, col);
            check.enemyCells += inEnemyStartArea(row, col, check.startRow, check.startCol);
            int floorAround = 0;
            int floorBeside = 0;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const bool floor = tileOf(grid, row + dr, col + dc) == FLOOR_GLYPH;
                    floorAround += floor && (dr != 0 || dc != 0);
                    // True when exactly one of the offsets is 0, which picks the four cells
                    // sharing a side: (1, 0) counts, (1, 1) and (0, 0) do not.
                    floorBeside += floor && (dr == 0) != (dc == 0);
                }
            }
            check.openCells += floorAround == 8;
            check.deadEnds += floorBeside == 1;
        }
    }
}

void addFinding(LevelCheck& check, FindingKind kind, bool unplayable, std::string message,
                std::vector<GridCell> cells = {}) {
    check.findings.push_back(Finding{kind, unplayable, std::move(message), std::move(cells)});
}

// Every cell of the level holding that glyph.
std::vector<GridCell> cellsHolding(const LevelGrid& grid, uint8_t glyph) {
    std::vector<GridCell> cells;
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            if (grid.tiles[row][col] == glyph) {
                cells.push_back(GridCell{row, col});
            }
        }
    }
    return cells;
}

struct Edge {
    bool isRow;
    int index;
    const char* consequence;
};
constexpr Edge EDGES[] = {
    {true, 0, "row 0 has no place on screen, and sight leaves the level above it"},
    {true, 1, "sight reaches row 0, which has no place on screen"},
    {true, 31, "row 31 shows only while in sight, and sight leaves the level below it"},
    {false, 0, "column 0 has no place on screen, and sight wraps to the row above"},
    {false, 1,
     "sight reaches column 0, which has no place on screen; killed enemies parked at "
     "row 0, column 0 can come into view"},
    {false, 31, "column 31 shows only while in sight, and sight wraps to the next row"},
};

// Adds one finding per edge that holds floor, however many cells it has. A corner belongs to two
// edges: floor at row 0, column 0 is reported under row 0 and again under column 0.
void findEdgeFloor(const LevelGrid& grid, LevelCheck& check) {
    for (const Edge& edge : EDGES) {
        int count = 0;
        int first = -1;
        std::vector<GridCell> cells;
        for (int along = 0; along < LEVEL_SIDE; ++along) {
            const int row = edge.isRow ? edge.index : along;
            const int col = edge.isRow ? along : edge.index;
            if (tileOf(grid, row, col) == FLOOR_GLYPH) {
                first = first < 0 ? along : first;
                ++count;
                cells.push_back(GridCell{row, col});
            }
        }
        if (count > 0) {
            addFinding(
                check, FindingKind::FLOOR_ON_EDGE, false,
                format("floor in %s %d (%d cell%s, the first in %s %d): %s",
                       edge.isRow ? "row" : "column", edge.index, count, count == 1 ? "" : "s",
                       edge.isRow ? "column" : "row", first, edge.consequence),
                std::move(cells));
        }
    }
}

}  // namespace

// Tests the position against the same edges that findEdgeFloor reports: row 5, column 31 gives
// true, row 30, column 5 gives false.
bool floorMustNotGo(int row, int col) {
    for (const Edge& edge : EDGES) {
        if ((edge.isRow ? row : col) == edge.index) {
            return true;
        }
    }
    return false;
}

LevelCheck checkLevel(const LevelGrid& grid, int level) {
    LevelCheck check{};
    check.level = level;
    check.startRow = grid.startRow;
    check.startCol = grid.startCol;
    // The start has to be in `check` by now, because both the counting and the walk read it from
    // there.
    countCells(grid, check);
    // Put on the heap for its size: 1025 nodes of 8 ints each, about 32 KB where an int has 4
    // bytes.
    auto walk = std::make_unique<Walk>();
    walkFromStart(grid, check, *walk);
    std::vector<GridCell> enemyStarts;
    for (int row = ENEMY_START_FIRST; row <= ENEMY_START_LAST; ++row) {
        for (int col = ENEMY_START_FIRST; col <= ENEMY_START_LAST; ++col) {
            if (tileOf(grid, row, col) == FLOOR_GLYPH &&
                inEnemyStartArea(row, col, check.startRow, check.startCol)) {
                enemyStarts.push_back(GridCell{row, col});
                // Uses the distances left by the walk, so walkFromStart must have run before.
                check.reachableEnemyCells += walk->steps[row * LEVEL_SIDE + col] != UNREACHED;
            }
        }
    }

    if (!insideLevel(check.startRow, check.startCol)) {
        addFinding(check, FindingKind::START_OFF_GRID, true,
                   format("the start (row %d, column %d) lies outside rows and columns 0..31: "
                          "the player is not on the level",
                          check.startRow, check.startCol));
    } else {
        const uint8_t tile = tileOf(grid, check.startRow, check.startCol);
        if (tile != FLOOR_GLYPH) {
            addFinding(check, FindingKind::START_NOT_FLOOR, false,
                       format("the start (row %d, column %d) holds glyph %d, not floor (%d): "
                              "nothing is in sight until the player steps off it, and no enemy "
                              "can reach him there",
                              check.startRow, check.startCol, tile, FLOOR_GLYPH),
                       {GridCell{check.startRow, check.startCol}});
        }
    }
    // The two exit findings exclude each other: a level without exits is not also reported for
    // having none in reach.
    if (check.exitGlyphs == 0) {
        addFinding(check, FindingKind::NO_EXIT_GLYPH, true,
                   format("no exit glyph (%d) on the level: it cannot be left", EXIT_GLYPH));
    } else if (check.reachableExits == 0) {
        addFinding(check, FindingKind::NO_REACHABLE_EXIT, true,
                   format("%d exit glyph%s, but none lies beside a cell the player can walk to "
                          "from the start over floor",
                          check.exitGlyphs, check.exitGlyphs == 1 ? "" : "s"),
                   cellsHolding(grid, EXIT_GLYPH));
    }
    if (check.enemyCells < ENEMY_SLOTS) {
        addFinding(check, FindingKind::FEW_ENEMY_CELLS, false,
                   format("only %d cell%s where enemies can be placed (floor in rows and columns "
                          "%d..%d, more than %d rows and %d columns from the start); %d enemies "
                          "need one each, so the level starts with fewer and the other slots "
                          "parked at row 0, column 0",
                          check.enemyCells, check.enemyCells == 1 ? "" : "s", ENEMY_START_FIRST,
                          ENEMY_START_LAST, SPAWN_BAND, SPAWN_BAND, ENEMY_SLOTS));
    }
    // Enemies walk over floor one cell at a time, as the player does: from a room the start
    // does not reach, none ever comes. A start off the floor is a finding of its own.
    if (check.enemyCells > 0 && check.reachableEnemyCells == 0 &&
        tileOf(grid, check.startRow, check.startCol) == FLOOR_GLYPH) {
        addFinding(check, FindingKind::ENEMIES_SHUT_OUT, false,
                   format("all %d cells where enemies start lie in rooms the start cannot reach "
                          "over floor: no enemy can ever come near the player",
                          check.enemyCells),
                   std::move(enemyStarts));
    }
    findEdgeFloor(grid, check);
    return check;
}

bool isUnplayable(const LevelCheck& check) {
    return std::any_of(check.findings.begin(), check.findings.end(),
                       [](const Finding& finding) { return finding.unplayable; });
}

std::string lengthWarning(uint64_t fileLength) {
    const auto length = static_cast<unsigned long long>(fileLength);
    if (fileLength == MAP_FILE_BYTES) {
        return "";
    }
    if (fileLength > MAP_FILE_BYTES) {
        return format(
            "the file is %llu bytes, %llu more than %d: the game ignores every byte "
            "from offset %d on",
            length, length - MAP_FILE_BYTES, MAP_FILE_BYTES, MAP_FILE_BYTES);
    }
    if (fileLength == 0) {
        return format(
            "the file is empty, not %d bytes: the game reads it as all zeros, every "
            "start at row 0, column 0 and every tile glyph 0",
            MAP_FILE_BYTES);
    }
    std::string warning =
        format("the file is %llu bytes, %llu short of %d: the game reads every missing byte as 0",
               length, MAP_FILE_BYTES - length, MAP_FILE_BYTES);
    // Fits an int, since the length is between 1 and 93439 here.
    const int have = static_cast<int>(fileLength);
    if (have < LEVEL_COUNT) {
        warning += format("; the start columns of levels %d..90 are 0", have);
    }
    if (have < RECORD_SIZE + LEVEL_COUNT) {
        // The rows begin at offset 128, so the levels present are those beyond it: 200 bytes leave
        // levels 72..90 at 0. Up to 128 bytes the difference is not positive, and the list starts
        // at level 0.
        warning +=
            format("; the start rows of levels %d..90 are 0", std::max(0, have - RECORD_SIZE));
    }
    if (have <= TILES_OFFSET) {
        warning += "; every tile is glyph 0";
    } else {
        // Index of the first absent tile byte, taken apart in the reverse of cubeIndex. A file of
        // 50000 bytes gives 49744, which is row 17 (17 * 2912 = 49504), column 2 (182 of the
        // remaining 240) and level 58.
        const int missing = have - TILES_OFFSET;
        const int row = missing / ROW_STRIDE;
        const int col = missing % ROW_STRIDE / LEVEL_COUNT;
        const int level = missing % LEVEL_COUNT;
        // The file ends exactly between two rows, as with 49760 bytes, where rows 17..31 are
        // absent on each level and no cell is split between levels.
        if (col == 0 && level == 0) {
            warning += format("; on every level rows %d..31 are glyph 0", row);
        } else {
            // Collects the cells absent on each level. With 50000 bytes these are rows 18..31 and
            // row 17 from column 3 on, while row 17, column 2 is lost from level 58 up. It stays
            // empty when the file ends within the very last cell, row 31, column 31.
            std::string every;
            if (row < LEVEL_SIDE - 1) {
                every = format("rows %d..31", row + 1);
            }
            if (col < LEVEL_SIDE - 1) {
                every += (every.empty() ? "" : " and ") +
                         format("row %d from column %d on", row, col + 1);
            }
            warning += "; tiles are stored row by row, each row holding all 91 levels, so ";
            if (!every.empty()) {
                warning += "on every level " + every + " are glyph 0, and ";
            }
            warning += format("the cell in row %d, column %d is glyph 0 on levels %d..90", row, col,
                              level);
        }
    }
    // That length is 182 + 93184 = 93366 bytes, 74 short, so this sentence follows the ones about
    // absent bytes.
    if (fileLength == 2 * LEVEL_COUNT + CUBE_BYTES) {
        warning += format(
            "; this is the length of the three blocks without their 37-byte gaps: "
            "the game still takes the start rows from offset %d (37 bytes later "
            "than such a file holds them) and the tiles from offset %d (74 bytes "
            "later), so every level reads shifted",
            RECORD_SIZE, TILES_OFFSET);
    }
    return warning;
}

// Takes a copy, so later changes to the store do not reach a grid already made. A level outside
// 0..90 gives glyph 0 throughout and a start at row 0, column 0, as the accessors do.
LevelGrid levelGridOf(int level) {
    LevelGrid grid{};
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            grid.tiles[row][col] = tileAt(row, col, level);
        }
    }
    grid.startRow = playerRowOn(level);
    grid.startCol = playerColOn(level);
    return grid;
}

Verdict verdictOf(const LevelCheck& check) {
    // One unplayable finding outweighs any number of others, so it is tested first; ODD is left
    // for levels whose findings all still let them be played.
    return isUnplayable(check)      ? Verdict::UNPLAYABLE
           : check.findings.empty() ? Verdict::OK
                                    : Verdict::ODD;
}

}  // namespace glyphcave
