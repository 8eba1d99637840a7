// Edits go through the undo history, so every one of them can be taken back.
#include "editor/edits/edit_operations.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/edits/undo_history.h"
#include "levels/cell_sides.h"
#include "levels/level_store.h"
#include "levels/wall_joining.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

namespace {

int currentLevel() {
    return editorState.level;
}

void rejoinWallsBeside(int row, int col, int level) {
    for (int side = 0; side < SIDE_COUNT; ++side) {
        const int r = row + ROW_STEP[side];
        const int c = col + COL_STEP[side];
        if (isWallGlyph(tileAt(r, c, level))) {
            changeTile(r, c, level, joinedWallAt(r, c, level));
        }
    }
}

// A run's step is told by its text: this very constant, compared as a pointer.
constexpr const char* DRAW_RUN = "draw-mode run";

bool drawRunOpen() {
    return undoHistory.stepOpen && undoHistory.open.what == DRAW_RUN &&
           undoHistory.open.level == currentLevel();
}

// Keyboard moves in draw mode add to one step until something else is done.
void continueDrawRun() {
    if (!drawRunOpen()) {
        beginEdit(currentLevel(), DRAW_RUN);
    }
}

// Cells for the whole-step operations, kept on a level's own grid.
struct CellList {
    std::vector<int> rows, cols;
};

}  // namespace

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
    paintCellOn(row, col, currentLevel());
}

void paintCellOn(int row, int col, int level) {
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
        rejoinWallsBeside(row, col, level);
    }
    editorState.redraw = true;
}

void paintAtCursor() {
    beginEdit(currentLevel(), "paint");
    paintCell(editorState.cursorRow, editorState.cursorCol);
    endEdit();
}

void fillAtCursor() {
    if (editorState.selecting && editorState.selectedSame) {
        fillSelectedCells("fill");
        return;
    }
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
        for (int side = 0; side < SIDE_COUNT; ++side) {
            const int r = cells.rows[next] + ROW_STEP[side];
            const int c = cells.cols[next] + COL_STEP[side];
            if (onGrid(r, c, level) && !inRegion[r][c] && tileAt(r, c, level) == region) {
                inRegion[r][c] = true;
                cells.rows.push_back(r);
                cells.cols.push_back(c);
            }
        }
    }
    beginEdit(level, "fill");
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

void fillSelectedCells(const char* what) {
    const int level = currentLevel();
    beginEdit(level, what);
    if (editorState.wallBrush) {
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            for (int col = 0; col < LEVEL_SIDE; ++col) {
                if (inSelection(row, col)) {
                    changeTile(row, col, level, WALL_POST);
                }
            }
        }
    }
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            if (inSelection(row, col)) {
                paintCell(row, col);
            }
        }
    }
    endEdit();
    editorState.redraw = true;
}

void placeStartAtCursor() {
    beginEdit(currentLevel(), "start move");
    changeStart(currentLevel(), editorState.cursorRow, editorState.cursorCol);
    endEdit();
    editorState.redraw = true;
}

void moveCursor(int rows, int cols, bool extendSelection) {
    EditorState& s = editorState;
    if (extendSelection && (!s.selecting || s.selectedSame)) {
        // A rectangle grows from the cursor; select same's cells give way to it.
        endSelection();
        s.selecting = true;
        s.anchorRow = s.cursorRow;
        s.anchorCol = s.cursorCol;
    } else if (!extendSelection) {
        endSelection();
    }
    const int steps = std::max(std::abs(rows), std::abs(cols));
    const int rowStep = rows > 0 ? 1 : rows < 0 ? -1 : 0;
    const int colStep = cols > 0 ? 1 : cols < 0 ? -1 : 0;
    if (s.drawMode) {
        continueDrawRun();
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
    s.redraw = true;
}

void toggleDrawMode() {
    EditorState& s = editorState;
    s.drawMode = !s.drawMode;
    if (s.drawMode) {
        beginEdit(currentLevel(), DRAW_RUN);
        paintCell(s.cursorRow, s.cursorCol);
    } else if (drawRunOpen()) {
        endEdit();
    }
    s.redraw = true;
}

void copySelection() {
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    Clipboard& clip = editorState.clipboard;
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
    beginEdit(currentLevel(), "cut");
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            if (!editorState.selectedSame || inSelection(row, col)) {
                paintCell(row, col);
            }
        }
    }
    endEdit();
    editorState.brushGlyph = brush;
    editorState.wallBrush = wall;
}

void goToLevel(int level) {
    const int shown = std::clamp(level, FIRST_LEVEL, LAST_LEVEL);
    if (shown != editorState.level) {
        editorState.findingsScroll = 0;
    }
    editorState.level = shown;
    endSelection();
    editorState.redraw = true;
}

void moveCursorTo(int row, int col, bool extendSelection) {
    moveCursor(std::clamp(row, 0, LEVEL_SIDE - 1) - editorState.cursorRow,
               std::clamp(col, 0, LEVEL_SIDE - 1) - editorState.cursorCol, extendSelection);
}

void selectWholeLevel() {
    EditorState& s = editorState;
    endSelection();
    s.selecting = true;
    s.anchorRow = s.anchorCol = 0;
    s.cursorRow = s.cursorCol = LEVEL_SIDE - 1;
    s.redraw = true;
}

void selectSame() {
    EditorState& s = editorState;
    const int level = currentLevel();
    const uint8_t glyph = tileAt(s.cursorRow, s.cursorCol, level);
    const bool wall = isWallGlyph(glyph);
    std::vector<bool> cells(LEVEL_SIDE * LEVEL_SIDE, false);
    int count = 0;
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            const uint8_t here = tileAt(row, col, level);
            if (wall ? isWallGlyph(here) : here == glyph) {
                cells[static_cast<size_t>(row * LEVEL_SIDE + col)] = true;
                ++count;
            }
        }
    }
    endSelection();
    s.selecting = true;
    s.selectedSame = true;
    s.sameCells = std::move(cells);
    tellUser(
        "Selected " + std::to_string(count) + (count == 1 ? " cell of " : " cells of ") +
        (wall ? std::string("every wall glyph")
              : "glyph " + std::to_string(glyph) + " " + std::string(1, static_cast<char>(glyph))));
}

bool undoStep() {
    int level = currentLevel();
    if (!undoEdit(level)) {
        return false;
    }
    goToLevel(level);
    restoreSelection(undoHistory.undone.back().selection);
    tellUser(std::string("Undone: ") + undoHistory.undone.back().what + " on level " +
             std::to_string(level) + " (Ctrl+Y redoes it)");
    return true;
}

bool redoStep() {
    int level = currentLevel();
    if (!redoEdit(level)) {
        return false;
    }
    goToLevel(level);
    restoreSelection(undoHistory.done.back().selection);
    tellUser(std::string("Redone: ") + undoHistory.done.back().what + " on level " +
             std::to_string(level));
    return true;
}

}  // namespace glyphcave
