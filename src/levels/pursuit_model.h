// pursuit_model.h -- how soon greedy enemies close in on a player who waits at the start
#pragma once

#include <cstdint>
#include <vector>

#include "levels/level_store.h"
#include "levels/map_check.h"

namespace glyphcave {

// Which cells of a level are floor, the only ground enemies walk on.
struct FloorGrid {
    bool floor[LEVEL_SIDE][LEVEL_SIDE];
};

// The floor of a level as the checks read it.
FloorGrid floorGridOf(const LevelGrid& level);

// Where one enemy stands.
struct EnemyCell {
    int row, col;
};

// One pursuit step as the game makes it: slot by slot, each enemy steps one cell along the axis
// of its larger distance to the player (columns on a tie) if that cell is floor that no other
// enemy holds, else it waits. Moves the enemies, which stand on distinct cells, in place.
void chaseStep(const FloorGrid& grid, std::vector<EnemyCell>& enemies, int playerRow,
               int playerCol);

// What a player faces, averaged over random placements.
struct Pressure {
    double arrivals;      // enemies that come next to him within the steps looked at
    double firstArrival;  // the enemy step of the first one; one more than looked at for none
};

// Places the 51 enemies as the game does (distinct floor cells in rows and columns 1..30 off
// the bands around the start), then lets them chase by the game's greedy rule: each closes the
// larger distance by one cell if that cell is free floor, else waits. The player stays at the
// start (a floor cell) and whips every enemy that comes next to him, so it leaves the game.
// Draws its placements from `seed`; zero pressure when fewer than 51 cells take enemies.
Pressure waitingPressure(const FloorGrid& grid, int startRow, int startCol, int steps,
                         int placements, uint64_t seed);

// As waitingPressure, but the player walks a shortest way over floor from the start to the
// goal cell, two cells per enemy step, whipping every enemy that comes next to him; counts
// the enemies he meets until he stands on the goal. Zero pressure when it cannot be reached.
Pressure walkingPressure(const FloorGrid& grid, int startRow, int startCol, int goalRow,
                         int goalCol, int placements, uint64_t seed);

inline constexpr int WAITING_STEPS = 20;  // enemy steps in the 10 seconds the model looks at
inline constexpr int MODEL_PLACEMENTS = 8;

// The seeds a level's placements are drawn from. By its number: map_check and the cave
// generator, whose shipped caves are made with these figures and must stay its own. By its
// cells (its floor, its start and the way's goal): the editor, so that a copy of a level gives
// the same figures wherever it stands in the map.
uint64_t levelNumberSeed(int level);
uint64_t placementSeedOf(const FloorGrid& grid, const LevelCheck& check);

// What the model makes of a checked level, with placements drawn from `seed`, so that the same
// level and seed always give the same figures; both 0 where it cannot run (no floor start, too
// few enemy cells).
struct EnemyFigures {
    double waitingArrivals;  // enemies that close in on a player waiting 10 s at the start
    double walkingArrivals;  // enemies that close in on him walking to the nearest exit
};
EnemyFigures enemyFiguresOf(const LevelGrid& grid, const LevelCheck& check, uint64_t seed);

}  // namespace glyphcave
