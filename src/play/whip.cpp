// One frame of a whip spin: its glyph, its kills.
#include "play/whip.h"

#include <algorithm>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/playfield_view.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"

namespace glyphcave {

void advanceWhip() {
    int frame = gameState.whipFrame;
    if (frame < 1 || frame > WHIP_FRAMES) {
        return;
    }
    int playerRow = playerRowOn(gameState.level);
    int playerCol = playerColOn(gameState.level);
    const WhipFrame& drawn = WHIP_FRAME_TABLE[frame - 1];
    const bool shown = playDrawn();
    if (shown) {
        setColor(WHIP_COLOUR);
        // A cell in row or column 0 (or -1) goes where locate leaves the cursor for that value.
        locate(playerRow + drawn.rowOffset, playerCol + drawn.colOffset);
        printGlyph(WhipGlyphs[drawn.glyphEntry], END_LINE);
    }
    if (++frame > WHIP_FRAMES) {
        frame = 0;
    }
    gameState.whipFrame = static_cast<uint8_t>(frame);
    if (frame == 0) {
        drawPlayfield();
    }
    if (shown) {
        presentPage();
    }

    // Counted wide: within a frame the stock may pass MAX_WHIPS before the cap.
    int whips = gameState.whips;
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        for (const WhipFrame& cell : WHIP_FRAME_TABLE) {
            if (enemyTable.enemyCol[slot] == playerCol + cell.colOffset &&
                enemyTable.enemyRow[slot] == playerRow + cell.rowOffset) {
                enemyTable.enemyCol[slot] = 0;
                enemyTable.enemyRow[slot] = 0;
                ++whips;
                addToScore(1);
            }
        }
    }
    gameState.whips = static_cast<uint8_t>(std::min<int>(whips, MAX_WHIPS));
}

}  // namespace glyphcave
