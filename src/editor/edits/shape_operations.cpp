// Shapes are painted cell by cell with the brush, so walls join as they do under Space.
#include "editor/edits/shape_operations.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/edits/edit_operations.h"
#include "editor/edits/undo_history.h"
#include "levels/cell_sides.h"
#include "levels/level_store.h"
#include "levels/wall_joining.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

namespace {

struct LevelCell {
    int row, col, level;
};

size_t cellIndex(int row, int col, int level) {
    return static_cast<size_t>((level * LEVEL_SIDE + row) * LEVEL_SIDE + col);
}

// Paints the cells with the brush within the open step. A wall brush makes every cell a wall
// first, so that each joins all the others, not only those painted before it.
void paintInStep(const std::vector<LevelCell>& cells) {
    if (editorState.wallBrush) {
        for (const LevelCell& cell : cells) {
            changeTile(cell.row, cell.col, cell.level, WALL_POST);
        }
    }
    for (const LevelCell& cell : cells) {
        paintCellOn(cell.row, cell.col, cell.level);
    }
}

// The same as one step.
void paintCells(const std::vector<LevelCell>& cells, const char* what) {
    beginEdit(editorState.level, what);
    paintInStep(cells);
    endEdit();
    editorState.redraw = true;
}

std::string number(int value) {
    return std::to_string(value);
}

uint8_t& clipCell(Clipboard& clip, int row, int col) {
    return clip.glyphs[static_cast<size_t>(row * clip.cols + col)];
}

void keepFloatOnLevel() {
    EditorState& s = editorState;
    s.floatRow = std::clamp(s.floatRow, 1 - s.floating.rows, LEVEL_SIDE - 1);
    s.floatCol = std::clamp(s.floatCol, 1 - s.floating.cols, LEVEL_SIDE - 1);
    s.redraw = true;
}

}  // namespace

std::vector<ShapeCell> lineCells(int fromRow, int fromCol, int toRow, int toCol) {
    std::vector<ShapeCell> cells{{fromRow, fromCol}};
    int row = fromRow, col = fromCol;
    while (row != toRow || col != toCol) {
        const int rows = toRow - row;
        const int cols = toCol - col;
        if (std::abs(rows) >= std::abs(cols)) {
            row += rows > 0 ? 1 : -1;
            if (cols != 0 && std::abs(cols) * 2 >= std::abs(rows)) {
                col += cols > 0 ? 1 : -1;
            }
        } else {
            col += cols > 0 ? 1 : -1;
            if (rows != 0 && std::abs(rows) * 2 >= std::abs(cols)) {
                row += rows > 0 ? 1 : -1;
            }
        }
        cells.push_back(ShapeCell{row, col});
    }
    return cells;
}

std::vector<ShapeCell> mouseShapeCells(MouseTool tool, int fromRow, int fromCol, int toRow,
                                       int toCol) {
    if (tool == MouseTool::LINE) {
        return lineCells(fromRow, fromCol, toRow, toCol);
    }
    std::vector<ShapeCell> cells;
    if (tool != MouseTool::OUTLINE && tool != MouseTool::FILLED) {
        return cells;
    }
    const int top = std::min(fromRow, toRow), bottom = std::max(fromRow, toRow);
    const int left = std::min(fromCol, toCol), right = std::max(fromCol, toCol);
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            if (tool == MouseTool::FILLED || row == top || row == bottom || col == left ||
                col == right) {
                cells.push_back(ShapeCell{row, col});
            }
        }
    }
    return cells;
}

void drawMouseShape(MouseTool tool, int fromRow, int fromCol, int toRow, int toCol) {
    std::vector<LevelCell> cells;
    for (const ShapeCell& cell : mouseShapeCells(tool, fromRow, fromCol, toRow, toCol)) {
        cells.push_back(LevelCell{cell.row, cell.col, editorState.level});
    }
    if (!cells.empty()) {
        paintCells(cells, tool == MouseTool::LINE      ? "line"
                          : tool == MouseTool::OUTLINE ? "rectangle outline"
                                                       : "filled rectangle");
    }
}

bool draggedShapeAt(int row, int col, uint8_t& glyph) {
    const EditorState& s = editorState;
    if (!s.mouseShape) {
        return false;
    }
    for (const ShapeCell& cell :
         mouseShapeCells(s.mouseTool, s.shapeRow, s.shapeCol, s.cursorRow, s.cursorCol)) {
        if (cell.row == row && cell.col == col) {
            glyph = s.wallBrush ? WALL_POST : s.brushGlyph;
            return true;
        }
    }
    return false;
}

void nextMouseTool() {
    EditorState& s = editorState;
    s.mouseTool = static_cast<MouseTool>((static_cast<int>(s.mouseTool) + 1) % MOUSE_TOOL_COUNT);
    s.redraw = true;
}

const char* mouseToolName(MouseTool tool) {
    switch (tool) {
        case MouseTool::PAINT:
            return "paint";
        case MouseTool::LINE:
            return "line";
        case MouseTool::OUTLINE:
            return "outline";
        case MouseTool::FILLED:
            return "filled rectangle";
        case MouseTool::SELECT:
            return "select";
    }
    return "";
}

void drawRectangle(bool filled) {
    if (filled && editorState.selecting && editorState.selectedSame) {
        fillSelectedCells("filled selection");
        return;
    }
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    std::vector<LevelCell> cells;
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            if (filled || row == top || row == bottom || col == left || col == right) {
                cells.push_back(LevelCell{row, col, editorState.level});
            }
        }
    }
    paintCells(cells, filled ? "filled rectangle" : "rectangle outline");
}

void askWhereToReplace() {
    EditorState& s = editorState;
    s.replacedGlyph = tileAt(s.cursorRow, s.cursorCol, s.level);
    // A wall is many glyphs: on one, the question offers all of them as one kind.
    s.replaceAllWalls = false;
    if (!s.wallBrush && s.replacedGlyph == s.brushGlyph) {
        tellUser("The cursor's glyph is the brush already: choose another brush to replace it");
        return;
    }
    s.mode = EditorMode::REPLACE_SCOPE;
    s.redraw = true;
}

void toggleReplaceAllWalls() {
    EditorState& s = editorState;
    s.replaceAllWalls = isWallGlyph(s.replacedGlyph) && !s.replaceAllWalls;
    s.redraw = true;
}

std::string replacedKindText() {
    const EditorState& s = editorState;
    if (s.replaceAllWalls) {
        return "every wall glyph";
    }
    return "glyph " + number(s.replacedGlyph);
}

void replaceGlyph(ReplaceScope scope) {
    EditorState& s = editorState;
    int top = 0, left = 0, bottom = LEVEL_SIDE - 1, right = LEVEL_SIDE - 1;
    if (scope == ReplaceScope::SELECTION) {
        selectionBounds(top, left, bottom, right);
    }
    const int firstLevel = scope == ReplaceScope::ALL_LEVELS ? FIRST_LEVEL : s.level;
    const int lastLevel = scope == ReplaceScope::ALL_LEVELS ? LAST_LEVEL : s.level;
    auto replaces = [](uint8_t glyph) {
        return editorState.replaceAllWalls ? isWallGlyph(glyph)
                                           : glyph == editorState.replacedGlyph;
    };
    std::vector<LevelCell> cells;
    std::vector<bool> replaced(static_cast<size_t>(LEVEL_COUNT * LEVEL_SIDE * LEVEL_SIDE), false);
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (int row = top; row <= bottom; ++row) {
            for (int col = left; col <= right; ++col) {
                const bool marked = scope != ReplaceScope::SELECTION || !s.selecting ||
                                    !s.selectedSame || inSelection(row, col);
                if (marked && replaces(tileAt(row, col, level))) {
                    cells.push_back(LevelCell{row, col, level});
                    replaced[cellIndex(row, col, level)] = true;
                }
            }
        }
    }
    beginEdit(s.level, "replace");
    paintInStep(cells);
    // The walls that are left join again around what was replaced, even where a wall gave way
    // to another wall glyph.
    for (const LevelCell& cell : cells) {
        for (int side = 0; side < SIDE_COUNT; ++side) {
            const int r = cell.row + ROW_STEP[side];
            const int c = cell.col + COL_STEP[side];
            if (onGrid(r, c, cell.level) && !replaced[cellIndex(r, c, cell.level)] &&
                isWallGlyph(tileAt(r, c, cell.level))) {
                changeTile(r, c, cell.level, joinedWallAt(r, c, cell.level));
            }
        }
    }
    endEdit();
    s.redraw = true;
    const char* where = scope == ReplaceScope::LEVEL       ? " on this level"
                        : scope == ReplaceScope::SELECTION ? " in the selection"
                                                           : " on all 90 levels";
    tellUser("Replaced " + replacedKindText() + " in " + number(static_cast<int>(cells.size())) +
             " cells" + where);
}

void startFloatingPaste() {
    EditorState& s = editorState;
    if (s.clipboard.glyphs.empty()) {
        tellUser("Nothing to paste: Ctrl+C copies the marked rectangle");
        return;
    }
    s.floating = s.clipboard;
    s.floatRow = s.cursorRow;
    s.floatCol = s.cursorCol;
    s.mode = EditorMode::FLOATING_PASTE;
    tellUser(
        "Arrows move the paste, H mirrors, J flips, R turns it; Enter or Space places it, "
        "Esc drops it");
}

void moveFloatingPaste(int rows, int cols) {
    editorState.floatRow += rows;
    editorState.floatCol += cols;
    keepFloatOnLevel();
}

void mirrorFloatingPaste() {
    Clipboard& clip = editorState.floating;
    for (int row = 0; row < clip.rows; ++row) {
        std::reverse(&clipCell(clip, row, 0), &clipCell(clip, row, 0) + clip.cols);
    }
    editorState.redraw = true;
}

void flipFloatingPaste() {
    Clipboard& clip = editorState.floating;
    for (int row = 0; row < clip.rows / 2; ++row) {
        std::swap_ranges(&clipCell(clip, row, 0), &clipCell(clip, row, 0) + clip.cols,
                         &clipCell(clip, clip.rows - 1 - row, 0));
    }
    editorState.redraw = true;
}

void turnFloatingPaste() {
    const Clipboard before = editorState.floating;
    Clipboard& clip = editorState.floating;
    clip.rows = before.cols;
    clip.cols = before.rows;
    for (int row = 0; row < clip.rows; ++row) {
        for (int col = 0; col < clip.cols; ++col) {
            clipCell(clip, row, col) =
                before.glyphs[static_cast<size_t>((before.rows - 1 - col) * before.cols + row)];
        }
    }
    keepFloatOnLevel();
}

void placeFloatingPaste() {
    EditorState& s = editorState;
    const Clipboard& clip = s.floating;
    beginEdit(s.level, "paste");
    for (int row = 0; row < clip.rows; ++row) {
        for (int col = 0; col < clip.cols; ++col) {
            changeTile(s.floatRow + row, s.floatCol + col, s.level,
                       clip.glyphs[static_cast<size_t>(row * clip.cols + col)]);
        }
    }
    // The placed walls and the walls around them; joining reads only which cells are walls, so
    // the order does not matter.
    for (int row = s.floatRow - 1; row <= s.floatRow + clip.rows; ++row) {
        for (int col = s.floatCol - 1; col <= s.floatCol + clip.cols; ++col) {
            if (isWallGlyph(tileAt(row, col, s.level))) {
                changeTile(row, col, s.level, joinedWallAt(row, col, s.level));
            }
        }
    }
    endEdit();
    s.mode = EditorMode::EDITING;
    s.redraw = true;
}

void dropFloatingPaste() {
    editorState.mode = EditorMode::EDITING;
    tellUser("The paste is dropped; the clipboard stays");
}

bool floatingGlyphAt(int row, int col, uint8_t& glyph) {
    const EditorState& s = editorState;
    const int r = row - s.floatRow;
    const int c = col - s.floatCol;
    if (s.mode != EditorMode::FLOATING_PASTE || r < 0 || r >= s.floating.rows || c < 0 ||
        c >= s.floating.cols) {
        return false;
    }
    glyph = s.floating.glyphs[static_cast<size_t>(r * s.floating.cols + c)];
    return true;
}

}  // namespace glyphcave
