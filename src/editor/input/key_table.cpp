// The keys of the editing mode as one table; a new key is a new row.
#include "editor/input/key_table.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "editor/edits/edit_operations.h"
#include "editor/edits/shape_operations.h"
#include "editor/edits/undo_history.h"
#include "editor/figures/bot_figures.h"
#include "editor/figures/enemy_overlay.h"
#include "editor/files/map_chooser.h"
#include "editor/files/map_files.h"
#include "editor/files/map_sharing.h"
#include "editor/files/save_as.h"
#include "editor/input/key_codes.h"
#include "editor/tryout/bot_plays.h"
#include "editor/tryout/level_tryout.h"
#include "editor/view/editing_panel.h"
#include "editor/view/screen_layout.h"
#include "levels/level_store.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"

namespace glyphcave {

namespace {

constexpr size_t HELP_KEY_WIDTH = 18;

void arrowMove(int rows, int cols) {
    const int leap = isKeyDown(KEY_CTRL) ? CURSOR_LEAP : 1;
    moveCursor(rows * leap, cols * leap, shiftHeld());
}

// Home and End, with Ctrl the level's corners; Shift marks as the arrows do.
void rowEnd(bool end) {
    const int last = LEVEL_SIDE - 1;
    const int row = isKeyDown(KEY_CTRL) ? (end ? last : 0) : editorState.cursorRow;
    moveCursorTo(row, end ? last : 0, shiftHeld());
}

void enterMode(EditorMode mode) {
    editorState.mode = mode;
    editorState.redraw = true;
}

void askForNumber(PromptKind kind) {
    editorState.promptKind = kind;
    editorState.promptText.clear();
    enterMode(EditorMode::PROMPT);
}

void openPalette() {
    const uint8_t* entry =
        std::find(TileGlyphs, TileGlyphs + TILE_GLYPH_COUNT, editorState.brushGlyph);
    editorState.paletteEntry =
        entry == TileGlyphs + TILE_GLYPH_COUNT ? FLOOR_ENTRY : static_cast<int>(entry - TileGlyphs);
    enterMode(EditorMode::PALETTE);
}

void copyAndTell() {
    copySelection();
    tellUser("Copied " + std::to_string(editorState.clipboard.rows) + " x " +
             std::to_string(editorState.clipboard.cols) + " cells");
}

void saveOrSaveAs() {
    if (shiftHeld()) {
        askSaveAs("");
    } else {
        saveOrOfferSaveAs();
    }
}

void scrollFindings(int lines) {
    const int count = findingLineCount();
    const int last = count > PANEL_FINDING_LINES ? count - PANEL_SCROLLED_LINES : 0;
    editorState.findingsScroll = std::clamp(editorState.findingsScroll + lines, 0, last);
    editorState.redraw = true;
}

void escapeFromMap() {
    endEdit();
    if (editorState.unsaved) {
        enterMode(EditorMode::CONFIRM_LEAVE);
    } else {
        leaveMap();
    }
}

const EditingKey EDITING_KEYS[] = {
    {keyCode(KEY_UP), [] { arrowMove(-1, 0); }, "Arrow keys",
     "move the cursor one cell (held: they repeat)"},
    {keyCode(KEY_DOWN), [] { arrowMove(1, 0); }, "Arrow keys", nullptr},
    {keyCode(KEY_LEFT), [] { arrowMove(0, -1); }, "Arrow keys", nullptr},
    {keyCode(KEY_RIGHT), [] { arrowMove(0, 1); }, "Arrow keys", nullptr},
    {NO_KEY, nullptr, "Ctrl + arrow", "move four cells"},
    {keyCode(KEY_HOME), [] { rowEnd(false); }, "Home / End",
     "the row's first / last cell; Ctrl+Home / Ctrl+End: the level's corners"},
    {keyCode(KEY_END), [] { rowEnd(true); }, "Home / End", nullptr},
    {keyCode(KEY_PAGE_UP), [] { goToLevel(editorState.level - 1); }, "Page Up / Down",
     "previous / next level"},
    {keyCode(KEY_PAGE_DOWN), [] { goToLevel(editorState.level + 1); }, "Page Up / Down", nullptr},
    {'g', [] { askForNumber(PromptKind::GO_TO_LEVEL); }, "G",
     "go to a level (45), a cell: row,column (12,7) or both (45:12,7); Enter"},
    {'1', [] { chooseBrush(FLOOR_GLYPH); }, "1 2 3 4 5",
     "brush: floor, wall, blank (32), exit, full block (219)"},
    {'2', chooseWallBrush, "1 2 3 4 5", nullptr},
    {'3', [] { chooseBrush(BLANK_GLYPH); }, "1 2 3 4 5", nullptr},
    {'4', [] { chooseBrush(EXIT_GLYPH); }, "1 2 3 4 5", nullptr},
    {'5', [] { chooseBrush(FULL_BLOCK_GLYPH); }, "1 2 3 4 5", nullptr},
    {'b', openPalette, "B", "palette of all 20 tile glyphs: arrows, Enter takes one"},
    {'c', takeBrushFromCursor, "C", "the glyph under the cursor becomes the brush"},
    {' ', paintAtCursor, "Space", "paint the brush at the cursor"},
    {TAB_BYTE, toggleDrawMode, "Tab",
     "draw mode on / off: paints the cursor's cell and every cell it enters"},
    {'f', fillAtCursor, "F", "flood-fill the region of equal glyphs under the cursor"},
    {'r', [] { drawRectangle(false); }, "R / Shift+R",
     "outline / fill the marked rectangle with the brush (walls join)"},
    {'R', [] { drawRectangle(true); }, "R / Shift+R", nullptr},
    {'p', placeStartAtCursor, "P", "put the player start on the cursor"},
    {'m', nextMouseTool, "M",
     "what a left drag does, in turn: paint, line, outline, filled rectangle, select"},
    {NO_KEY, nullptr, "Shift + arrows",
     "mark a rectangle, or grow or shrink the marked one from its far corner"},
    {keyCode(KEY_A), selectWholeLevel, "Ctrl+A / S",
     "mark the whole level / every cell of the cursor's glyph (a wall: all walls)"},
    {'s', selectSame, "Ctrl+A / S", nullptr},
    {keyCode(KEY_C), copyAndTell, "Ctrl+C / Ctrl+X",
     "copy / cut the rectangle (cut leaves blanks)"},
    {keyCode(KEY_X), cutSelection, "Ctrl+C / Ctrl+X", nullptr},
    {keyCode(KEY_V), startFloatingPaste, "Ctrl+V",
     "float the clipboard at the cursor: arrows move, H mirrors, J flips, R turns it"},
    {NO_KEY, nullptr, "Enter / Space",
     "with a paste floating: place it (its walls join); Esc drops it"},
    {keyCode(KEY_H), askWhereToReplace, "Ctrl+H",
     "replace the cursor's glyph by the brush: L level, S selection, A all; W walls"},
    {'l', [] { askForNumber(PromptKind::COPY_LEVEL); }, "L",
     "copy the whole level to another level or to a range: type 7 or 2-90"},
    {keyCode(KEY_Z),
     [] {
         if (!undoStep()) {
             tellUser("Nothing to undo");
         }
     },
     "Ctrl+Z / Ctrl+Y", "undo / redo, without limit"},
    {keyCode(KEY_Y),
     [] {
         if (!redoStep()) {
             tellUser("Nothing to redo");
         }
     },
     "Ctrl+Z / Ctrl+Y", nullptr},
    {'v', [] { showPlayerView(false); }, "V / Shift+V",
     "what the player sees on entering the level, from the start / the cursor"},
    {'V', [] { showPlayerView(true); }, "V / Shift+V", nullptr},
    {'t', [] { testPlayLevel(false); }, "T / Shift+T / W",
     "test play from the start / the cursor / with the enemies still; Esc returns"},
    {'T', [] { testPlayLevel(true); }, "T / Shift+T / W", nullptr},
    // A letter of its own: the browser keeps Ctrl+T for a new tab. Shift+W: from the cursor.
    {'w', [] { testPlayLevel(shiftHeld(), true); }, "T / Shift+T / W", nullptr},
    {'k', [] { measureLevelWithBot(BOT_DEFAULT_PLAYS); }, "K / Shift+K",
     "the bot plays the level 200 times / as often as typed: clear rate, median time"},
    {'K', [] { askForNumber(PromptKind::BOT_PLAYS); }, "K / Shift+K", nullptr},
    {'e', toggleEnemyOverlay, "E",
     "where enemies come from: the start's band, how soon one alone comes"},
    {'o',
     [] {
         editorState.overviewLevel = editorState.level;
         enterMode(EditorMode::OVERVIEW);
     },
     "O", "overview of all 90 levels, their checks and figures; Enter opens one"},
    {NO_KEY, nullptr, "Ctrl+Up / Down, I",
     "in the overview: move the highlighted level one place / import a level over it"},
    {'[', [] { scrollFindings(-1); }, "[ / ]", "scroll the findings in the panel"},
    {']', [] { scrollFindings(1); }, "[ / ]", nullptr},
    {keyCode(KEY_S), saveOrSaveAs, "Ctrl+S / +Shift",
     "save (the game's cave or a map you may not write: save as) / save as a new name"},
    {'u', copyMapLink, "U", "the map's link on the clipboard (saved first): it opens the map"},
    {ESCAPE_BYTE, escapeFromMap, "Esc", "leave the map (asks to save unsaved changes)"},
    {keyCode(KEY_F1), [] { enterMode(EditorMode::HELP); }, "F1",
     "every key, on one page (this one)"},
};

const EditingKey* rowOf(int code) {
    for (const EditingKey& row : EDITING_KEYS) {
        if (row.code == code && row.action != nullptr) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const EditingKey> editingKeys() {
    return EDITING_KEYS;
}

bool actOnEditingKey(int code) {
    const EditingKey* row = rowOf(code);
    if (row == nullptr && code >= 'A' && code <= 'Z') {
        row = rowOf(code - 'A' + 'a');
    }
    if (row == nullptr) {
        return false;
    }
    row->action();
    return true;
}

std::vector<std::string> editingKeyHelp() {
    std::vector<std::string> lines;
    for (const EditingKey& row : EDITING_KEYS) {
        if (row.what != nullptr) {
            std::string keys = row.keys;
            keys.resize(std::max(keys.size() + 1, HELP_KEY_WIDTH), ' ');
            lines.push_back(keys + row.what);
        }
    }
    return lines;
}

}  // namespace glyphcave
