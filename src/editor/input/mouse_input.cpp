// The mouse on the level: a left drag does what the mouse tool says (paint, a line, a
// rectangle's outline or all of it, a selection), a right click takes the brush, Shift + left
// marks a selection with any tool, the wheel changes the level.
#include "editor/input/mouse_input.h"

#include <algorithm>
#include <cstdlib>

#include "editor/editor_state.h"
#include "editor/edits/edit_operations.h"
#include "editor/edits/shape_operations.h"
#include "editor/edits/undo_history.h"
#include "editor/input/key_codes.h"
#include "editor/view/level_frame.h"
#include "editor/view/screen_layout.h"
#include "levels/level_store.h"
#include "platform/platform.h"

namespace glyphcave {

namespace {

// The left button's drag, cell by cell along a line, so that a fast stroke leaves no gaps.
void strokeTo(int row, int col) {
    EditorState& s = editorState;
    while (s.cursorRow != row || s.cursorCol != col) {
        const int rows = row - s.cursorRow;
        const int cols = col - s.cursorCol;
        if (std::abs(rows) >= std::abs(cols)) {
            s.cursorRow += rows > 0 ? 1 : -1;
            if (cols != 0 && std::abs(cols) * 2 >= std::abs(rows)) {
                s.cursorCol += cols > 0 ? 1 : -1;
            }
        } else {
            s.cursorCol += cols > 0 ? 1 : -1;
            if (rows != 0 && std::abs(rows) * 2 >= std::abs(cols)) {
                s.cursorRow += rows > 0 ? 1 : -1;
            }
        }
        paintCell(s.cursorRow, s.cursorCol);
    }
}

}  // namespace

void handleMouse(const MouseEvent& event) {
    EditorState& s = editorState;
    if (s.mode != EditorMode::EDITING) {
        return;
    }
    int row, col;
    const bool onLevel = screenCellToLevel(event.row, event.col, row, col);
    switch (event.kind) {
        case MouseEventKind::BUTTON_DOWN:
            if (!onLevel) {
                break;
            }
            if (event.button == MOUSE_RIGHT) {
                s.cursorRow = row;
                s.cursorCol = col;
                takeBrushFromCursor();
            } else if (event.button == MOUSE_LEFT &&
                       (shiftHeld() || s.mouseTool == MouseTool::SELECT)) {
                endSelection();
                s.selecting = true;
                s.anchorRow = s.cursorRow = row;
                s.anchorCol = s.cursorCol = col;
                s.mouseStroke = false;
            } else if (event.button == MOUSE_LEFT && s.mouseTool != MouseTool::PAINT) {
                // A line or rectangle shows as it is dragged and lands when the button lets go.
                endEdit();
                endSelection();
                s.shapeRow = s.cursorRow = row;
                s.shapeCol = s.cursorCol = col;
                s.mouseShape = true;
                s.mouseStroke = false;
            } else if (event.button == MOUSE_LEFT) {
                endSelection();
                s.cursorRow = row;
                s.cursorCol = col;
                beginEdit(s.level, "mouse stroke");
                paintCell(row, col);
                s.mouseStroke = true;
            }
            s.redraw = true;
            break;
        case MouseEventKind::MOVE:
            if ((event.button & 1) == 0) {
                break;
            }
            row = std::clamp(row, 0, LEVEL_SIDE - 1);
            col = std::clamp(col, 0, LEVEL_SIDE - 1);
            if (s.mouseStroke) {
                strokeTo(row, col);
            } else if (s.selecting || s.mouseShape) {
                s.cursorRow = row;
                s.cursorCol = col;
            }
            s.redraw = true;
            break;
        case MouseEventKind::BUTTON_UP:
            if (event.button == MOUSE_LEFT && s.mouseShape) {
                s.mouseShape = false;
                drawMouseShape(s.mouseTool, s.shapeRow, s.shapeCol, s.cursorRow, s.cursorCol);
                s.redraw = true;
            } else if (event.button == MOUSE_LEFT && s.mouseStroke) {
                s.mouseStroke = false;
                endEdit();
                s.redraw = true;
            }
            break;
        case MouseEventKind::WHEEL:
            goToLevel(s.level - event.wheel);
            break;
    }
}

}  // namespace glyphcave
