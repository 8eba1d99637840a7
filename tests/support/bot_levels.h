// bot_levels.h -- levels to watch the cave bot on: a cross of corridors with the exit out of
// sight, and one long corridor that its 51 enemies fill
#pragma once

#include "play/enemies.h"
#include "support/level_builder.h"
#include "support/level_picture.h"

namespace glyphcave::test {

// Corridors that keep within three rows or three columns of the start, so every enemy stays
// parked: the bot has the cave to itself. The exit, far out of sight of the start, is at the
// end of a bend off the east arm.
inline void drawBotCross(MapBytes& map, int level) {
    drawRows(map, level, 1, 1, {"##############################"});
    for (int row = 2; row <= 29; ++row) {
        drawRows(map, level, row, 1, {"##############.###############"});
    }
    drawRows(map, level, 12, 1,
             {
                 "#.........####.####.........##",
                 "#.#######.####.####.#######.##",
                 "#.#######......####.#######.##",
                 "#.............@.....###.....##",
                 "#####.###.####.###########..##",
                 "#####.....####.#########^...##",
             });
    drawRows(map, level, 30, 1, {"##############################"});
}

// A corridor down from the start in the top left corner, then along the bottom row to the exit
// in the bottom right corner: one way, no room to pass anyone.
inline void drawBotCorridor(MapBytes& map, int level) {
    for (int row = 1; row <= 30; ++row) {
        drawRows(map, level, row, 1, {"##############################"});
    }
    drawRows(map, level, 2, 2, {"@"});
    for (int row = 3; row <= 29; ++row) {
        drawRows(map, level, row, 2, {"."});
    }
    drawRows(map, level, 29, 3, {"...........................^"});
}

// The corridor's 51 enemies: down the first leg, in line with the start, and along the second.
inline void fillBotCorridorWithEnemies() {
    int slot = 0;
    for (int row = 6; row <= 29; ++row) {
        enemyTable.enemyRow[slot] = static_cast<uint8_t>(row);
        enemyTable.enemyCol[slot++] = 2;
    }
    for (int col = 3; slot < ENEMY_SLOTS; ++col) {
        enemyTable.enemyRow[slot] = 29;
        enemyTable.enemyCol[slot++] = static_cast<uint8_t>(col);
    }
}

}  // namespace glyphcave::test
