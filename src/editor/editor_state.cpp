// The editor's record: what is open, where the cursor and the brush stand.
#include "editor/editor_state.h"

#include <algorithm>

#include "editor/enemy_overlay.h"

namespace glyphcave {

EditorState editorState;

bool inSelection(int row, int col) {
    // Without a marked rectangle selectionBounds would still give the cursor's cell, which must
    // not count as selected.
    if (!editorState.selecting) {
        return false;
    }
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    return row >= top && row <= bottom && col >= left && col <= right;
}

// The anchor may lie on either side of the cursor: anchor (5, 9) and cursor (2, 12) give rows 2 to
// 5 and columns 9 to 12.
void selectionBounds(int& top, int& left, int& bottom, int& right) {
    const EditorState& s = editorState;
    const int anchorRow = s.selecting ? s.anchorRow : s.cursorRow;
    const int anchorCol = s.selecting ? s.anchorCol : s.cursorCol;
    top = std::min(anchorRow, s.cursorRow);
    bottom = std::max(anchorRow, s.cursorRow);
    left = std::min(anchorCol, s.cursorCol);
    right = std::max(anchorCol, s.cursorCol);
}

void tellUser(const std::string& text, bool isError) {
    editorState.message = text;
    editorState.messageIsError = isError;
    editorState.redraw = true;
}

void resetEditorForTest() {
    editorState = EditorState{};
    // A fresh record has level 0, outside the valid range. The overlay flag lives outside the
    // record, so it is reset separately.
    editorState.level = EDITOR_FIRST_LEVEL;
    enemyOverlayShown = false;
}

}  // namespace glyphcave
