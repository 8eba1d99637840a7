// The one picture of play, redrawn whole after every change.
#include "play/playfield_view.h"

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/sight.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// Rows 0 and 31 and column 31 are left to sight: a seen cell there shows only while lit.
constexpr int REMEMBERED_FIRST_ROW = 1;
constexpr int REMEMBERED_LAST_ROW = 30;
constexpr int REMEMBERED_LAST_COL = 30;

void drawStatusLines() {
    locate(STATUS_LEVEL_ROW, 1);
    printText("LEVEL =", END_NONE);
    printUnsigned(gameState.level, END_LINE);
    locate(STATUS_WHIPS_ROW, 1);
    printText("WHIPS =", END_NONE);
    printUnsigned(gameState.whips, END_LINE);
    locate(STATUS_SCORE_ROW, 1);
    printText("SCORE =", END_NONE);
    printSigned(gameState.score, END_LINE);
}

// Prints in whatever colour the caller has set. These tiles are the base layer, and the cells in
// sight are printed over them later.
void drawRememberedCells(int level) {
    for (int row = REMEMBERED_FIRST_ROW; row <= REMEMBERED_LAST_ROW; ++row) {
        for (int col = 0; col <= REMEMBERED_LAST_COL; ++col) {
            if (seenAt(row, col, level)) {
                locate(row, col);
                printGlyph(tileAt(row, col, level), END_LINE);
            }
        }
    }
}

// The test is whether a cell was ever seen, not whether it is lit now, so an enemy still shows on
// explored ground beyond the rays. A killed slot, parked at (0, 0), shows once that corner has
// been seen.
void drawEnemies(int level) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        int row = enemyTable.enemyRow[slot];
        int col = enemyTable.enemyCol[slot];
        if (seenAt(row, col, level)) {
            locate(row, col);
            printGlyph(enemyTable.enemyGlyph[slot], END_LINE);
        }
    }
}

}  // namespace

void drawPlayfield() {
    int level = gameState.level;
    if (!playDrawn()) {
        markSeen();  // what sight marks is play; the picture is not, when nobody watches
        return;
    }
    clearScreen();
    markSeen();
    setColor(REMEMBERED_COLOUR);
    drawStatusLines();
    drawRememberedCells(level);
    setColor(LIT_COLOUR);
    drawLitCells();
    locate(playerRowOn(level), playerColOn(level));
    printGlyph(PLAYER_GLYPH, END_LINE);
    setColor(ENEMY_COLOUR);
    drawEnemies(level);
    presentPage();
}

}  // namespace glyphcave
