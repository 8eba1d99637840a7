// Every picture is drawn whole, then presented, as the game's playfield is.
#include "editor/view/editor_screen.h"

#include "editor/editor_state.h"
#include "editor/tryout/level_tryout.h"
#include "editor/view/editing_screen.h"
#include "editor/view/help_page.h"
#include "editor/view/map_lists.h"
#include "editor/view/overview_picture.h"
#include "editor/view/screen_layout.h"
#include "shell/text_screen.h"

namespace glyphcave {

void drawEditor() {
    setColor(EDITOR_TEXT_COLOUR, EDITOR_BACKGROUND);
    if (editorState.mode == EditorMode::PLAYER_VIEW) {
        drawPlayerView();
        return;
    }
    clearScreen();
    switch (editorState.mode) {
        case EditorMode::CHOOSER:
            drawChooser();
            break;
        case EditorMode::HELP:
            drawHelp();
            break;
        case EditorMode::OVERVIEW:
            drawOverview();
            break;
        case EditorMode::IMPORT_CHOOSER:
            drawImportChooser();
            break;
        case EditorMode::PROMPT:
            if (editorState.mapPath.empty()) {
                drawChooser();
            } else if (editorState.promptKind == PromptKind::IMPORT_LEVEL) {
                drawOverview();
            } else {
                drawEditing();
            }
            break;
        default:
            drawEditing();
            break;
    }
    presentPage();
}

}  // namespace glyphcave
