// Where enemies start and the step of the greedy pursuit.
#include "levels/enemy_rules.h"

#include <cstdlib>

#include "levels/level_store.h"

namespace glyphcave {

bool inEnemyStartArea(int row, int col, int playerRow, int playerCol) {
    return row >= ENEMY_START_FIRST && row <= ENEMY_START_LAST && col >= ENEMY_START_FIRST &&
           col <= ENEMY_START_LAST && std::abs(col - playerCol) > SPAWN_BAND &&
           std::abs(row - playerRow) > SPAWN_BAND;
}

bool isEnemyStartCell(int row, int col, int level) {
    return inEnemyStartArea(row, col, playerRowOn(level), playerColOn(level)) &&
           isFloor(row, col, level);
}

PursuitTarget pursuitTarget(int row, int col, int playerRow, int playerCol) {
    // The four cases of the chase: toward the player on each axis, right and down when level
    // with him. The distances are compared unsigned, as the game always has.
    const auto colDistance = static_cast<unsigned>(std::abs(playerCol - col));
    const auto rowDistance = static_cast<unsigned>(std::abs(playerRow - row));
    if (colDistance >= rowDistance) {
        return PursuitTarget{row, col + (col <= playerCol ? 1 : -1)};
    }
    return PursuitTarget{row + (row <= playerRow ? 1 : -1), col};
}

}  // namespace glyphcave
