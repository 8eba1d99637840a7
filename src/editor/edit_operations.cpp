// Edits go through the undo history, so every one of them can be taken back.
#include "editor/edit_operations.h"

#include <algorithm>
#include <vector>

#include "editor/editor_state.h"
#include "editor/undo_history.h"
#include "levels/level_store.h"
#include "levels/wall_joining.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

namespace {

// Up, right, down, left: both tables are read with the same index, so side 1 is row +0, column +1.
// Diagonal cells are not neighbours, neither for joining walls nor for a fill.
constexpr int SIDE_ROW[4] = {-1, 0, 1, 0};
constexpr int SIDE_COL[4] = {0, 1, 0, -1};

int currentLevel() {
    return editorState.level;
}

void rejoinWallsBeside(int row, int col) {
    const int level = currentLevel();
    for (int side = 0; side < 4; ++side) {
        const int r = row + SIDE_ROW[side];
        const int c = col + SIDE_COL[side];
        if (isWallGlyph(tileAt(r, c, level))) {
            changeTile(r, c, level, joinedWallAt(r, c, level));
        }
    }
}

// Cells for the whole-step operations, kept on a level's own grid.
struct CellList {
    // rows[i] and cols[i] are one cell, so the two grow together.
    std::vector<int> rows, cols;
};

}  // namespace

// Even a wall glyph chosen here is painted exactly as it is, without being joined to its
// surroundings.
void chooseBrush(uint8_t glyph) {
    editorState.brushGlyph = glyph;
    editorState.wallBrush = false;
    editorState.redraw = true;
}

void chooseWallBrush() {
    editorState.brushGlyph = WALL_POST;
    editorState.wallBrush = true;
    editorState.redraw = true;
}

void takeBrushFromCursor() {
    chooseBrush(tileAt(editorState.cursorRow, editorState.cursorCol, currentLevel()));
}

void paintCell(int row, int col) {
    const int level = currentLevel();
    if (!onGrid(row, col, level)) {
        return;
    }
    const bool wasWall = isWallGlyph(tileAt(row, col, level));
    if (editorState.wallBrush) {
        changeTile(row, col, level, WALL_POST);  // a wall already, so its neighbours join it
        changeTile(row, col, level, joinedWallAt(row, col, level));
    } else {
        changeTile(row, col, level, editorState.brushGlyph);
    }
    if (editorState.wallBrush || wasWall != isWallGlyph(tileAt(row, col, level))) {
        rejoinWallsBeside(row, col);
    }
    editorState.redraw = true;
}

void paintAtCursor() {
    beginEdit(currentLevel());
    paintCell(editorState.cursorRow, editorState.cursorCol);
    endEdit();
}

void fillAtCursor() {
    const int level = currentLevel();
    const int startRow = editorState.cursorRow;
    const int startCol = editorState.cursorCol;
    const uint8_t region = tileAt(startRow, startCol, level);
    if (!editorState.wallBrush && region == editorState.brushGlyph) {
        return;
    }
    bool inRegion[LEVEL_SIDE][LEVEL_SIDE] = {};
    CellList cells;
    cells.rows.push_back(startRow);
    cells.cols.push_back(startCol);
    inRegion[startRow][startCol] = true;
    for (size_t next = 0; next < cells.rows.size(); ++next) {
        for (int side = 0; side < 4; ++side) {
            const int r = cells.rows[next] + SIDE_ROW[side];
            const int c = cells.cols[next] + SIDE_COL[side];
            if (onGrid(r, c, level) && !inRegion[r][c] && tileAt(r, c, level) == region) {
                inRegion[r][c] = true;
                cells.rows.push_back(r);
                cells.cols.push_back(c);
            }
        }
    }
    beginEdit(level);
    if (editorState.wallBrush) {
        // Every cell a wall first, so that each joins the whole region, then joined.
        for (size_t i = 0; i < cells.rows.size(); ++i) {
            changeTile(cells.rows[i], cells.cols[i], level, WALL_POST);
        }
    }
    for (size_t i = 0; i < cells.rows.size(); ++i) {
        paintCell(cells.rows[i], cells.cols[i]);
    }
    endEdit();
    editorState.redraw = true;
}

void placeStartAtCursor() {
    beginEdit(currentLevel());
    changeStart(currentLevel(), editorState.cursorRow, editorState.cursorCol);
    endEdit();
    editorState.redraw = true;
}

void moveCursor(int rows, int cols, bool extendSelection) {
    EditorState& s = editorState;
    if (extendSelection && !s.selecting) {
        s.selecting = true;
        s.anchorRow = s.cursorRow;
        s.anchorCol = s.cursorCol;
    } else if (!extendSelection) {
        s.selecting = false;
    }
    const int steps = std::max(std::abs(rows), std::abs(cols));
    const int rowStep = rows > 0 ? 1 : rows < 0 ? -1 : 0;
    const int colStep = cols > 0 ? 1 : cols < 0 ? -1 : 0;
    if (s.drawMode) {
        beginEdit(currentLevel());
    }
    for (int i = 0; i < steps; ++i) {
        const int row = std::clamp(s.cursorRow + rowStep, 0, LEVEL_SIDE - 1);
        const int col = std::clamp(s.cursorCol + colStep, 0, LEVEL_SIDE - 1);
        if (row == s.cursorRow && col == s.cursorCol) {
            break;
        }
        s.cursorRow = row;
        s.cursorCol = col;
        if (s.drawMode) {
            paintCell(row, col);
        }
    }
    if (s.drawMode) {
        endEdit();
    }
    s.redraw = true;
}

void toggleDrawMode() {
    editorState.drawMode = !editorState.drawMode;
    editorState.redraw = true;
}

void copySelection() {
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    Clipboard& clip = editorState.clipboard;
    // Both bounds are inclusive: rows 3 to 5 make 3 rows. Glyphs are kept row by row, so the one
    // at (r, c) within the copy is at r * cols + c.
    clip.rows = bottom - top + 1;
    clip.cols = right - left + 1;
    clip.glyphs.clear();
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            clip.glyphs.push_back(tileAt(row, col, currentLevel()));
        }
    }
    editorState.redraw = true;
}

void cutSelection() {
    copySelection();
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    const uint8_t brush = editorState.brushGlyph;
    const bool wall = editorState.wallBrush;
    editorState.brushGlyph = BLANK_GLYPH;
    editorState.wallBrush = false;
    beginEdit(currentLevel());
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            paintCell(row, col);
        }
    }
    endEdit();
    editorState.brushGlyph = brush;
    editorState.wallBrush = wall;
}

void pasteAtCursor() {
    const Clipboard& clip = editorState.clipboard;
    if (clip.glyphs.empty()) {
        return;
    }
    beginEdit(currentLevel());
    for (int r = 0; r < clip.rows; ++r) {
        for (int c = 0; c < clip.cols; ++c) {
            changeTile(editorState.cursorRow + r, editorState.cursorCol + c, currentLevel(),
                       clip.glyphs[static_cast<size_t>(r * clip.cols + c)]);
        }
    }
    endEdit();
    editorState.redraw = true;
}

bool copyLevelTo(int target) {
    const int from = currentLevel();
    if (target < EDITOR_FIRST_LEVEL || target > EDITOR_LAST_LEVEL || target == from) {
        return false;
    }
    beginEdit(target);
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            changeTile(row, col, target, tileAt(row, col, from));
        }
    }
    changeStart(target, playerRowOn(from), playerColOn(from));
    endEdit();
    editorState.redraw = true;
    return true;
}

void goToLevel(int level) {
    editorState.level = std::clamp(level, EDITOR_FIRST_LEVEL, EDITOR_LAST_LEVEL);
    editorState.selecting = false;
    editorState.redraw = true;
}

bool undoStep() {
    int level = currentLevel();
    const bool undone = undoEdit(level);
    if (undone) {
        goToLevel(level);
    }
    return undone;
}

bool redoStep() {
    int level = currentLevel();
    const bool redone = redoEdit(level);
    if (redone) {
        goToLevel(level);
    }
    return redone;
}

}  // namespace glyphcave
