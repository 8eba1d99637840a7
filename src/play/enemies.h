// enemies.h -- the 51 enemies of the current level: where they start and how they close in
#pragma once

#include <cstdint>

#include "levels/enemy_rules.h"

namespace glyphcave {

// The enemies of the current level, slots 0..50 (EnemyTable, enemy_rules.h). All zero at start
// and never cleared: every placement rewrites each slot's position and glyph; between placements
// pursuit and the whip move them.
extern EnemyTable enemyTable;

// Gives every slot, 0 to 50 in turn, a random glyph and then random candidate cells (column,
// then row, each 1..30) until one is floor of the current level, more than SPAWN_BAND rows and
// more than SPAWN_BAND columns from the player, and held by no other slot -- the old positions
// of slots not yet placed included. A slot for which no such cell is left is parked at (0, 0)
// after its glyph draw, without drawing a candidate, so a level too small for 51 never hangs.
void placeEnemies();

// The pursuit steps moveEnemies has taken since the program started; a replay being watched counts
// them to go back by one. Never reset but by tests.
extern uint32_t pursuitSteps;

// One pursuit step: each slot in turn tries one step along the axis of its larger distance to
// the player (columns on a tie), onto floor held by no other slot; otherwise it stays. A target
// off the grid is no floor.
void moveEnemies();

// Tests only: all slots zero again.
void resetEnemiesForTest();

}  // namespace glyphcave
