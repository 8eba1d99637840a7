// level_figures.h -- a level's figures beside its verdict: the way to the exit, where enemies
// start, and what the map checker's pursuit model makes of them
#pragma once

#include <cstdint>
#include <string>

#include "levels/map_check.h"

namespace glyphcave {

inline constexpr int FIGURES_CHART_FIRST_COLUMN = 6;  // level 1's column; level 90 in column 95

struct LevelFigures {
    int exitSteps;           // key presses from the start to the nearest exit; -1 without one
    int enemyCells;          // cells where an enemy may start
    double waitingArrivals;  // of the 51, those that reach a player waiting 10 s at the start
    double walkingArrivals;  // those met on the way to the exit
};

// The figures of a checked level: the map checker's model, its placements seeded from the
// level's cells.
LevelFigures levelFiguresOf(const LevelGrid& grid, const LevelCheck& check);

// A level's verdict and figures, as the overview lists them.
struct LevelSummary {
    Verdict verdict;
    LevelFigures figures;
};
// The summary of a level (1..90) of the store, worked out again only when the level's tiles or
// start changed since it was last asked for: the overview asks for all 90 at every key.
LevelSummary levelSummaryOf(int level);

// One line for the panel: "Exit in 34 steps  Enemy cells 412  In 10 s 3.1  Met 1.2".
std::string figuresText(const LevelFigures& figures);

// Draws on screen row `row` one column per level 1..90: how many enemies reach a waiting
// player, '_' for none, then the shades 176, 177, 178 up to 2, 4 and 6 and a full block above,
// in the colour of the level's verdict, the `highlighted` level's column on a grey background.
void drawArrivalsChart(int row, const LevelFigures (&figures)[LEVEL_COUNT],
                       const uint32_t (&colours)[LEVEL_COUNT], int highlighted);

}  // namespace glyphcave
