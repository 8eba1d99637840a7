// enemies.h -- the 51 enemies of the current level: where they start and how they close in
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int ENEMY_SLOTS = 51;
// Half-width of the bands of rows and columns around the player where no enemy starts.
inline constexpr int SPAWN_BAND = 3;
// Enemies start in rows and columns 1..30 only.
inline constexpr int ENEMY_START_FIRST = 1;
inline constexpr int ENEMY_START_LAST = 30;

// The enemies of the current level, slots 0..50. All zero at start and never cleared: every
// placement rewrites each slot's position and glyph; between placements pursuit and the whip
// move them. A killed enemy is parked at row 0, column 0 and keeps its glyph; there is no alive
// flag, so a parked slot takes part in every test like any other.
struct EnemyTable {
    uint8_t enemyCol[ENEMY_SLOTS];
    uint8_t enemyRow[ENEMY_SLOTS];
    uint8_t enemyGlyph[ENEMY_SLOTS];
};
extern EnemyTable enemyTable;

// Where an enemy may start, as far as the position goes: rows and columns
// ENEMY_START_FIRST..ENEMY_START_LAST, more than SPAWN_BAND rows and more than SPAWN_BAND
// columns from the player's cell. The differences are signed, so near an edge only the far
// side counts. Tools that hold a level of their own add the floor test themselves.
bool inEnemyStartArea(int row, int col, int playerRow, int playerCol);
// Where an enemy may start on a level of the store: inEnemyStartArea from that level's player
// start, on a floor cell.
bool isEnemyStartCell(int row, int col, int level);

// Gives every slot, 0 to 50 in turn, a random glyph and then random candidate cells (column,
// then row, each 1..30) until one is floor of the current level, more than SPAWN_BAND rows and
// more than SPAWN_BAND columns from the player, and held by no other slot -- the old positions
// of slots not yet placed included. A slot for which no such cell is left is parked at (0, 0)
// after its glyph draw, without drawing a candidate, so a level too small for 51 never hangs.
void placeEnemies();

// The cell one pursuit step aims an enemy at, standing at (row, col) with the player at
// (playerRow, playerCol): one cell along the axis of its larger distance to him (columns on a
// tie), toward him, right or down when level with him, so an enemy on his cell aims right. The
// enemy takes it only when it is floor that no other enemy holds; the game's step and the
// tools' models both aim through here.
struct PursuitTarget {
    int row, col;
};
PursuitTarget pursuitTarget(int row, int col, int playerRow, int playerCol);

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
