// enemy_rules.h -- where an enemy may start and where a pursuit step aims it: the rules the game,
// the map checks and the map tools share
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int ENEMY_SLOTS = 51;
// Half-width of the bands of rows and columns around the player where no enemy starts.
inline constexpr int SPAWN_BAND = 3;
// Enemies start in rows and columns 1..30 only.
inline constexpr int ENEMY_START_FIRST = 1;
inline constexpr int ENEMY_START_LAST = 30;

// Where the enemy of each slot stands and its glyph. A killed enemy is parked at row 0, column 0
// and keeps its glyph; there is no alive flag, so a parked slot takes part in every test like
// any other.
struct EnemyTable {
    uint8_t enemyCol[ENEMY_SLOTS];
    uint8_t enemyRow[ENEMY_SLOTS];
    uint8_t enemyGlyph[ENEMY_SLOTS];
};

// Where an enemy may start, as far as the position goes: rows and columns
// ENEMY_START_FIRST..ENEMY_START_LAST, more than SPAWN_BAND rows and more than SPAWN_BAND
// columns from the player's cell. The differences are signed, so near an edge only the far
// side counts. Tools that hold a level of their own add the floor test themselves.
bool inEnemyStartArea(int row, int col, int playerRow, int playerCol);
// Where an enemy may start on a level of the store: inEnemyStartArea from that level's player
// start, on a floor cell.
bool isEnemyStartCell(int row, int col, int level);

// The cell one pursuit step aims an enemy at, standing at (row, col) with the player at
// (playerRow, playerCol): one cell along the axis of its larger distance to him (columns on a
// tie), toward him, right or down when level with him, so an enemy on his cell aims right. The
// enemy takes it only when it is floor that no other enemy holds; the game's step and the
// tools' models both aim through here.
struct PursuitTarget {
    int row, col;
};
PursuitTarget pursuitTarget(int row, int col, int playerRow, int playerCol);

}  // namespace glyphcave
