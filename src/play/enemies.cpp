// Enemy placement and the greedy pursuit.
#include "play/enemies.h"

#include <cstdlib>

#include "levels/level_store.h"
#include "play/game_state.h"
#include "shell/clock_random.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

EnemyTable enemyTable;
uint32_t pursuitSteps = 0;

namespace {

// Both ends are included, so a draw from 0 to PLACEMENT_SPAN - 1 plus ENEMY_START_FIRST covers the
// whole range.
constexpr int PLACEMENT_SPAN = ENEMY_START_LAST - ENEMY_START_FIRST + 1;

struct Cell {
    int row;
    int col;
};

// During placement the slots not yet reached still hold their previous positions, and those block
// a cell as well.
bool heldByOtherSlot(int slot, int row, int col) {
    for (int other = 0; other < ENEMY_SLOTS; ++other) {
        if (other != slot && enemyTable.enemyCol[other] == col &&
            enemyTable.enemyRow[other] == row) {
            return true;
        }
    }
    return false;
}

// The cells an enemy may start on, ignoring the other slots. Only the first ENEMY_SLOTS are
// kept: beyond that many, every slot always finds one free.
int findStartCells(Cell (&cells)[ENEMY_SLOTS]) {
    int level = gameState.level;
    int count = 0;
    // Both loops stop at ENEMY_SLOTS cells, which keeps the writes within the array.
    for (int row = ENEMY_START_FIRST; row <= ENEMY_START_LAST && count < ENEMY_SLOTS; ++row) {
        for (int col = ENEMY_START_FIRST; col <= ENEMY_START_LAST && count < ENEMY_SLOTS; ++col) {
            if (isEnemyStartCell(row, col, level)) {
                cells[count++] = {row, col};
            }
        }
    }
    return count;
}

bool anyStartCellFree(int slot, const Cell (&cells)[ENEMY_SLOTS], int count) {
    for (int i = 0; i < count; ++i) {
        if (!heldByOtherSlot(slot, cells[i].row, cells[i].col)) {
            return true;
        }
    }
    return false;
}

int randomBelow(int bound) {
    return static_cast<int>(randomUnit() * bound);
}

}  // namespace

void placeEnemies() {
    int level = gameState.level;
    Cell startCells[ENEMY_SLOTS];
    int startCellCount = findStartCells(startCells);
    // The other slots hold at most ENEMY_SLOTS - 1 cells, so with this many start cells the check
    // for each slot can be skipped.
    bool roomForAll = startCellCount >= ENEMY_SLOTS;
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        enemyTable.enemyGlyph[slot] = EnemyGlyphChoices[randomBelow(ENEMY_GLYPH_COUNT)];
        if (!roomForAll && !anyStartCellFree(slot, startCells, startCellCount)) {
            // With no cell free the slot is parked at 0, 0, which the bot's check for moving
            // enemies does not count as an enemy.
            enemyTable.enemyCol[slot] = 0;
            enemyTable.enemyRow[slot] = 0;
            continue;
        }
        // Draws until a cell fits. This can end only because a free start cell is known to exist
        // by now; without the check above it could loop forever.
        while (true) {
            // Glyph, column and row are drawn in this order; changing it would give other
            // placements for the same seed.
            int col = randomBelow(PLACEMENT_SPAN) + ENEMY_START_FIRST;
            int row = randomBelow(PLACEMENT_SPAN) + ENEMY_START_FIRST;
            enemyTable.enemyCol[slot] = static_cast<uint8_t>(col);
            enemyTable.enemyRow[slot] = static_cast<uint8_t>(row);
            if (isEnemyStartCell(row, col, level) && !heldByOtherSlot(slot, row, col)) {
                break;
            }
        }
    }
}

void moveEnemies() {
    ++pursuitSteps;
    int level = gameState.level;
    int playerRow = playerRowOn(level);
    int playerCol = playerColOn(level);
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        const PursuitTarget target = pursuitTarget(enemyTable.enemyRow[slot],
                                                   enemyTable.enemyCol[slot], playerRow, playerCol);
        if (!heldByOtherSlot(slot, target.row, target.col) &&
            isFloor(target.row, target.col, level)) {
            enemyTable.enemyCol[slot] = static_cast<uint8_t>(target.col);
            enemyTable.enemyRow[slot] = static_cast<uint8_t>(target.row);
        }
    }
}

void resetEnemiesForTest() {
    enemyTable = EnemyTable{};
}

}  // namespace glyphcave
