// The game loop's tests' fixture: a cross-shaped level, passes run up to a time, keys pressed.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/headless/headless.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "shell/clock_random.h"
#include "support/play_fixture.h"

namespace glyphcave {

using Cell = std::pair<int, int>;

struct GameLoopTest : test::PlayTest {
    // A cross of floor through the start at 15, 15: no cell outside the player's bands, so every
    // enemy is parked at the walled corner and stays there unless a test puts it elsewhere.
    void crossLevel(int level) {
        test::fillCells(map, level, 0, 0, 31, 31, test::WALL);
        test::fillCells(map, level, 15, 1, 15, 30, FLOOR_GLYPH);
        test::fillCells(map, level, 1, 15, 30, 15, FLOOR_GLYPH);
        test::putStart(map, level, 15, 15);
    }
    void startGame() {
        test::loadImage(map);
        setUpGame();
    }
    static double now() { return secondsNow(); }
    static void press(uint8_t key, double down, double up) {
        headless::queueKeyDown(key, down);
        headless::queueKeyUp(key, up);
    }
    static Cell player() { return {playerRowOn(gameState.level), playerColOn(gameState.level)}; }
    static Cell slotCell(int slot) {
        return {enemyTable.enemyRow[slot], enemyTable.enemyCol[slot]};
    }
};

}  // namespace glyphcave
