// map_check.h -- what makes a level of a map file unplayable or odd, and the checker's report
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_image.h"

namespace glyphcave::tools {

inline constexpr int FIRST_PLAYED_LEVEL = 1;
inline constexpr int LAST_PLAYED_LEVEL = 90;
inline constexpr int WAITING_STEPS = 20;  // enemy steps in the 10 seconds the model looks at
inline constexpr int MODEL_PLACEMENTS = 8;

enum class FindingKind : uint8_t {
    START_OFF_GRID,
    START_NOT_FLOOR,
    NO_EXIT_GLYPH,
    NO_REACHABLE_EXIT,
    FEW_ENEMY_CELLS,
    FLOOR_ON_EDGE,
};

struct Finding {
    FindingKind kind;
    bool unplayable;  // otherwise the level plays, but oddly
    std::string message;
};

// Everything the checker learns about one level. Made by checkLevel; owned by the caller.
struct LevelCheck {
    int level;
    int startRow, startCol;
    int floorCells;            // FLOOR_GLYPH cells anywhere on the level
    int walkableCells;         // cells the player can stand on: the start and the floor he reaches
    int exitGlyphs;            // EXIT_GLYPH cells anywhere on the level
    int reachableExits;        // exit cells beside a cell he can stand on
    int enemyCells;            // where placement may put an enemy
    int exitSteps;             // key presses from the start to the nearest exit; -1 without one
    int exitTurns;             // fewest changes of direction on such a shortest way
    int exitRow, exitCol;      // the nearest exit, and the cell the player takes it from;
    int besideRow, besideCol;  // -1 without one
    int openCells;             // floor cells whose eight neighbours are all floor: open ground
    int deadEnds;              // floor cells with exactly one floor cell beside them
    int floorTop, floorBottom, floorLeft, floorRight;  // extent of the floor; -1 without floor
    // From the pursuit model, 0 where it cannot run (no floor start, too few enemy cells):
    double waitingArrivals;  // enemies that close in on a player waiting 10 s at the start
    double walkingArrivals;  // enemies that close in on him walking to the nearest exit
    std::vector<Finding> findings;
};

// Checks one level (0..90) of the map. Reads only through tileIn and the start accessors, so
// any content is safe.
LevelCheck checkLevel(const MapImage& image, int level);
bool isUnplayable(const LevelCheck& check);

// What a map file of this length means for the offsets; empty for MAP_FILE_BYTES.
std::string lengthWarning(uint64_t fileLength);

// The checker's report on a whole map: the length, then levels 1..90 one by one with every
// finding, then a summary. `unplayableLevels` receives how many levels cannot be played.
std::string mapReport(const MapImage& image, const std::string& name, int& unplayableLevels);

// A level drawn as UTF-8 text, 32 lines of 32 characters, the start shown as a smiling face.
std::string levelPicture(const MapImage& image, int level);

}  // namespace glyphcave::tools
