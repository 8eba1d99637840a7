// map_check.h -- what makes a level unplayable or odd: the rules the editor and the map tools share
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_store.h"

namespace glyphcave {

// One level as the checks read it: its tiles and its player start (0..255, as the file gives
// it). Made by whoever checks, from the level store or from a map of their own.
struct LevelGrid {
    uint8_t tiles[LEVEL_SIDE][LEVEL_SIDE];
    int startRow, startCol;
};
// A level (0..90) of the level store; all zero for other levels.
LevelGrid levelGridOf(int level);

enum class FindingKind : uint8_t {
    START_OFF_GRID,
    START_NOT_FLOOR,
    NO_EXIT_GLYPH,
    NO_REACHABLE_EXIT,
    FEW_ENEMY_CELLS,
    FLOOR_ON_EDGE,
    ENEMIES_SHUT_OUT,
};

struct GridCell {
    int row, col;
};

struct Finding {
    FindingKind kind;
    bool unplayable;  // otherwise the level plays, but oddly
    std::string message;
    std::vector<GridCell> cells;  // the cells behind it, on the level: may be none
};

// Everything the checks learn about one level. Made by checkLevel; owned by the caller.
struct LevelCheck {
    int level;
    int startRow, startCol;
    int floorCells;            // FLOOR_GLYPH cells anywhere on the level
    int walkableCells;         // cells the player can stand on: the start and the floor he reaches
    int exitGlyphs;            // EXIT_GLYPH cells anywhere on the level
    int reachableExits;        // exit cells beside a cell he can stand on
    int enemyCells;            // where placement may put an enemy
    int reachableEnemyCells;   // of those, the ones in the part of the level he walks in
    int exitSteps;             // key presses from the start to the nearest exit; -1 without one
    int exitTurns;             // fewest changes of direction on such a shortest way
    int exitRow, exitCol;      // the nearest exit, and the cell the player takes it from;
    int besideRow, besideCol;  // -1 without one
    int openCells;             // floor cells whose eight neighbours are all floor: open ground
    int deadEnds;              // floor cells with exactly one floor cell beside them
    int floorTop, floorBottom, floorLeft, floorRight;  // extent of the floor; -1 without floor
    std::vector<Finding> findings;
};

// Whether a cell lies in a border row or column where floor makes a level odd (rows 0, 1 and
// 31, columns 0, 1 and 31).
bool floorMustNotGo(int row, int col);

// Checks a level; `level` is only recorded. Any content is safe.
LevelCheck checkLevel(const LevelGrid& grid, int level);
bool isUnplayable(const LevelCheck& check);

enum class Verdict : uint8_t { OK, ODD, UNPLAYABLE };
// UNPLAYABLE with an unplayable finding, ODD with any other finding, else OK.
Verdict verdictOf(const LevelCheck& check);

// What a map file of this length means for the offsets; empty for MAP_FILE_BYTES.
std::string lengthWarning(uint64_t fileLength);

}  // namespace glyphcave
