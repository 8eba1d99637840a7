// The level drawn one screen cell a level cell, inside a one-cell frame.
#include "editor/view/level_frame.h"

#include "editor/editor_state.h"
#include "editor/edits/shape_operations.h"
#include "editor/view/screen_layout.h"
#include "editor/view/view_text.h"
#include "levels/level_store.h"
#include "levels/wall_joining.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

namespace {

constexpr uint8_t FRAME_TOP_LEFT = 218, FRAME_TOP_RIGHT = 191, FRAME_BOTTOM_LEFT = 192,
                  FRAME_BOTTOM_RIGHT = 217, FRAME_ACROSS = 196, FRAME_DOWN = 179,
                  FRAME_TICK_DOWN = 194, FRAME_TICK_UP = 193, FRAME_TICK_RIGHT = 195,
                  FRAME_TICK_LEFT = 180;

}  // namespace

void drawFrame() {
    const int first = LEVEL_SCREEN_OFFSET - 1;
    const int last = LEVEL_SCREEN_OFFSET + LEVEL_SIDE;
    for (int i = first + 1; i < last; ++i) {
        putGlyph(first, i, FRAME_ACROSS, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(last, i, FRAME_ACROSS, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(i, first, FRAME_DOWN, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(i, last, FRAME_DOWN, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    }
    putGlyph(first, first, FRAME_TOP_LEFT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    putGlyph(first, last, FRAME_TOP_RIGHT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    putGlyph(last, first, FRAME_BOTTOM_LEFT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    putGlyph(last, last, FRAME_BOTTOM_RIGHT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    // Rulers: every fifth row and column is ticked on the frame and numbered below it and to
    // its right, so a cell can be read off the screen.
    for (int i = 0; i < LEVEL_SIDE; i += RULER_STEP) {
        const int at = i + LEVEL_SCREEN_OFFSET;
        putGlyph(first, at, FRAME_TICK_DOWN, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(last, at, FRAME_TICK_UP, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(at, first, FRAME_TICK_RIGHT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(at, last, FRAME_TICK_LEFT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putText(last + 1, at, number(i), EDITOR_FRAME_COLOUR);
        putText(at, last + 1, number(i), EDITOR_FRAME_COLOUR);
    }
}

void drawLevelCells(const LevelCheck& check, const EnemyOverlay* overlay) {
    const EditorState& s = editorState;
    bool marked[LEVEL_SIDE][LEVEL_SIDE] = {};
    for (const Finding& finding : check.findings) {
        for (const GridCell& cell : finding.cells) {
            if (insideLevel(cell.row, cell.col)) {
                marked[cell.row][cell.col] = true;
            }
        }
    }
    const int startRow = playerRowOn(s.level);
    const int startCol = playerColOn(s.level);
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            const bool start = row == startRow && col == startCol;
            uint8_t glyph = start ? PLAYER_GLYPH : tileAt(row, col, s.level);
            uint32_t fg = EDITOR_TILE_COLOUR;
            const uint32_t plain = floorMustNotGo(row, col) ? BORDER_BACKGROUND : EDITOR_BACKGROUND;
            uint32_t bg = marked[row][col]        ? FINDING_BACKGROUND
                          : inSelection(row, col) ? SELECTION_BACKGROUND
                          : overlay               ? overlayBackground(*overlay, row, col, plain)
                                                  : plain;
            if (floatingGlyphAt(row, col, glyph) || draggedShapeAt(row, col, glyph)) {
                bg = FLOATING_BACKGROUND;
            } else if (row == s.cursorRow && col == s.cursorCol) {
                fg = EDITOR_BACKGROUND;
                bg = EDITOR_TILE_COLOUR;
            }
            putGlyph(row + LEVEL_SCREEN_OFFSET, col + LEVEL_SCREEN_OFFSET, glyph, fg, bg);
        }
    }
}

bool screenCellToLevel(int screenRow, int screenCol, int& row, int& col) {
    row = screenRow - LEVEL_SCREEN_OFFSET;
    col = screenCol - LEVEL_SCREEN_OFFSET;
    return insideLevel(row, col);
}

}  // namespace glyphcave
