// The level and its panel drawn from the level's check, made once for both.
#include "editor/view/editing_screen.h"

#include "editor/editor_state.h"
#include "editor/figures/bot_figures.h"
#include "editor/figures/enemy_overlay.h"
#include "editor/figures/level_figures.h"
#include "editor/view/editing_panel.h"
#include "editor/view/level_frame.h"
#include "editor/view/screen_layout.h"
#include "editor/view/view_text.h"
#include "levels/level_store.h"
#include "levels/map_check.h"
#include "shell/text_screen.h"

namespace glyphcave {

void drawEditing() {
    const LevelGrid grid = levelGridOf(editorState.level);
    const LevelCheck check = checkLevel(grid, editorState.level);
    drawFrame();
    // The palette and a typed line (save as takes rows 18 to 21) leave no room for the figures.
    const bool panelRoom =
        editorState.mode != EditorMode::PALETTE && editorState.mode != EditorMode::PROMPT;
    if (enemyOverlayShown) {
        const EnemyOverlay overlay = enemyOverlayOf(editorState.level);
        drawLevelCells(check, &overlay);
        drawPanel(check);
        if (panelRoom) {
            putText(PANEL_OVERLAY_ROW, PANEL_COLUMN, overlayCountsText(overlay),
                    EDITOR_TEXT_COLOUR);
        }
    } else {
        drawLevelCells(check, nullptr);
        drawPanel(check);
    }
    if (panelRoom) {
        putText(PANEL_FIGURES_ROW, PANEL_COLUMN,
                figuresText(levelSummaryOf(editorState.level).figures), EDITOR_TEXT_COLOUR);
    }
    // The palette's list reaches down past the bot's row.
    if (editorState.mode != EditorMode::PALETTE) {
        putText(PANEL_BOT_ROW, PANEL_COLUMN, botFiguresText(), EDITOR_TEXT_COLOUR);
    }
}

void drawEditingPage() {
    setColor(EDITOR_TEXT_COLOUR, EDITOR_BACKGROUND);
    clearScreen();
    drawEditing();
    presentPage();
}

}  // namespace glyphcave
