// play_fixture.h -- a fresh shell and play state per test, work page 1 shown through page 0
#pragma once

#include "play/enemies.h"
#include "play/game_state.h"
#include "support/level_builder.h"
#include "support/shell_fixture.h"

namespace glyphcave::test {

struct PlayTest : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        resetPlayState();
        map = blankMap();
    }
    // Loads `map` and makes `level` the current one.
    void load(int level = 1) {
        loadImage(map);
        gameState.level = static_cast<uint8_t>(level);
    }
    // Puts slot `slot` at a cell; every other slot stays where it is.
    static void putEnemy(int slot, int row, int col, uint8_t glyph = 'E') {
        enemyTable.enemyRow[slot] = static_cast<uint8_t>(row);
        enemyTable.enemyCol[slot] = static_cast<uint8_t>(col);
        enemyTable.enemyGlyph[slot] = glyph;
    }
    MapBytes map;
};

}  // namespace glyphcave::test
