// What the panel says under the level's figures: each question in its mode's words.
#include "editor/view/message_line.h"

#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/edits/level_operations.h"
#include "editor/edits/shape_operations.h"
#include "editor/figures/bot_figures.h"
#include "editor/files/map_files.h"
#include "editor/files/recovery_offer.h"
#include "editor/files/save_as.h"
#include "editor/view/screen_layout.h"
#include "editor/view/view_text.h"
#include "levels/level_store.h"
#include "levels/wall_joining.h"

namespace glyphcave {

namespace {

std::string promptLabel() {
    switch (editorState.promptKind) {
        case PromptKind::GO_TO_LEVEL:
            return "Go to a level (45), a cell (row,column: 12,7) or both (45:12,7): ";
        case PromptKind::COPY_LEVEL:
            return "Copy level " + number(editorState.level) + " to level (1..90, or 2-90): ";
        case PromptKind::IMPORT_LEVEL:
            return "Level of " + editorState.importPath + " to put over level " +
                   number(editorState.overviewLevel) + " (1..90, Up/Down page through): ";
        case PromptKind::NEW_MAP_NAME:
            return "Name of the new map (letters, digits, - and _): ";
        case PromptKind::SAVE_AS_NAME:
            return "Save as maps/NAME.map, NAME: ";
        case PromptKind::BOT_PLAYS:
            return "Bot plays of level " + number(editorState.level) + " (1.." +
                   number(BOT_MOST_PLAYS) + "): ";
    }
    return "";
}

}  // namespace

void drawMessage(int row, int col, int width, int lines) {
    const EditorState& s = editorState;
    std::string text;
    uint32_t colour = s.messageIsError ? EDITOR_ERROR_COLOUR : EDITOR_TEXT_COLOUR;
    switch (s.mode) {
        case EditorMode::PROMPT:
            text = promptLabel() + s.promptText + "_";
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_LEAVE:
            text = "Save changes? (Y/N)";
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_CUT:
            text = "The file is " + std::to_string(s.fileLength) +
                   " bytes, longer than a map: saving keeps only its first " +
                   std::to_string(MAP_FILE_BYTES) + ". Save? (Y/N)";
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::OFFER_RECOVERY:
        case EditorMode::CONFIRM_DISCARD_RECOVERY:
        case EditorMode::CONFIRM_PARTIAL_RESTORE:
            text = recoveryQuestion();
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_REPLACE:
            text = replaceQuestion();
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_COPY: {
            const int count = levelsHoldingWork(s.copyFirst, s.copyLast);
            text = "Copy over " + number(count) +
                   (count == 1 ? " level that holds work? Y/N" : " levels that hold work? Y/N");
            colour = EDITOR_TITLE_COLOUR;
            break;
        }
        case EditorMode::CONFIRM_OVERWRITE:
            text = overwriteQuestion();
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::REPLACE_SCOPE:
            text = "Replace " +
                   (s.replaceAllWalls ? replacedKindText() : glyphText(s.replacedGlyph)) +
                   " by the brush where? L this level, S the selection, A all 90 levels, Esc "
                   "nowhere";
            if (isWallGlyph(s.replacedGlyph)) {
                text += s.replaceAllWalls ? "; W: this glyph only" : "; W: every wall glyph";
            }
            colour = EDITOR_TITLE_COLOUR;
            break;
        default:
            text = s.message;
            break;
    }
    const std::vector<std::string> parts = wrapped(text, width);
    for (int i = 0; i < lines && i < static_cast<int>(parts.size()); ++i) {
        putText(row + i, col, parts[static_cast<size_t>(i)], colour);
    }
}

}  // namespace glyphcave
