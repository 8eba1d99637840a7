// play_fixture.h -- a fresh game per test on a blank map, work page 1 shown through page 0,
// levels and enemies drawn as play pictures, passes played up to a time
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "shell/clock_random.h"
#include "support/level_builder.h"
#include "support/level_picture.h"
#include "support/shell_fixture.h"

namespace glyphcave::test {

// Plays passes until the game clock reaches `seconds`; false if the game ended first.
inline bool playUntil(double seconds) {
    while (secondsNow() < seconds) {
        if (!playPass()) {
            return false;
        }
    }
    return true;
}

struct PlayTest : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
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
    // Draws a play picture onto the current level of the store: the legend of level_picture.h,
    // '@' the player's cell, and a digit N enemy slot N standing on floor (moved there from
    // wherever it stood). Other slots stay where they are.
    static void drawPlay(int top, int left, std::initializer_list<std::string_view> rows) {
        const int level = gameState.level;
        forEachMark(top, left, rows, [level](int row, int col, char32_t mark) {
            const bool slot = mark >= U'0' && mark <= U'9';
            setTileAt(row, col, level, slot ? FLOOR_GLYPH : glyphOfMark(mark));
            if (slot) {
                putEnemy(static_cast<int>(mark - U'0'), row, col);
            } else if (mark == U'@') {
                setPlayerCell(level, row, col);
            }
        });
    }
    // A rectangle of the current level as a play picture, one line per row: the tiles in the
    // legend with '@' on the player's floor, and slots 0..9 as their digits over them (the
    // lowest slot where several stand).
    static std::string playText(int top, int left, int height, int width) {
        const int level = gameState.level;
        return textPicture(top, left, height, width, [level](int row, int col) {
            const bool player = playerRowOn(level) == row && playerColOn(level) == col;
            char32_t mark = markOfGlyph(tileAt(row, col, level), player);
            for (int slot = 9; slot >= 0; --slot) {
                if (enemyTable.enemyRow[slot] == row && enemyTable.enemyCol[slot] == col) {
                    mark = static_cast<char32_t>(U'0' + slot);
                }
            }
            return mark;
        });
    }
    MapBytes map;
};

}  // namespace glyphcave::test
