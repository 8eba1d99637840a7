// The editor's record: what is open, where the cursor and the brush stand.
#include "editor/editor_state.h"

#include <algorithm>

#include "levels/level_store.h"

namespace glyphcave {

EditorState editorState;
bool enemyOverlayShown = false;

namespace {

constexpr int SIDE = 32;  // the level's rows and columns

bool sameCellMarked(int row, int col) {
    const auto at = static_cast<size_t>(row * SIDE + col);
    return row >= 0 && row < SIDE && col >= 0 && col < SIDE && at < editorState.sameCells.size() &&
           editorState.sameCells[at];
}

}  // namespace

bool inSelection(int row, int col) {
    if (!editorState.selecting) {
        return false;
    }
    if (editorState.selectedSame) {
        return sameCellMarked(row, col);
    }
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    return row >= top && row <= bottom && col >= left && col <= right;
}

void selectionBounds(int& top, int& left, int& bottom, int& right) {
    const EditorState& s = editorState;
    if (s.selecting && s.selectedSame) {
        top = left = SIDE;
        bottom = right = -1;
        for (int row = 0; row < SIDE; ++row) {
            for (int col = 0; col < SIDE; ++col) {
                if (sameCellMarked(row, col)) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                    left = std::min(left, col);
                    right = std::max(right, col);
                }
            }
        }
        if (bottom >= 0) {
            return;
        }
    }
    const int anchorRow = s.selecting ? s.anchorRow : s.cursorRow;
    const int anchorCol = s.selecting ? s.anchorCol : s.cursorCol;
    top = std::min(anchorRow, s.cursorRow);
    bottom = std::max(anchorRow, s.cursorRow);
    left = std::min(anchorCol, s.cursorCol);
    right = std::max(anchorCol, s.cursorCol);
}

SelectionState currentSelection() {
    const EditorState& s = editorState;
    return SelectionState{s.selecting,
                          s.anchorRow,
                          s.anchorCol,
                          s.cursorRow,
                          s.cursorCol,
                          s.selecting && s.selectedSame,
                          s.selecting && s.selectedSame ? s.sameCells : std::vector<bool>{}};
}

void restoreSelection(const SelectionState& saved) {
    EditorState& s = editorState;
    s.selecting = saved.selecting;
    s.selectedSame = saved.selectedSame;
    s.sameCells = saved.sameCells;
    if (saved.selecting) {
        s.anchorRow = saved.anchorRow;
        s.anchorCol = saved.anchorCol;
        s.cursorRow = saved.cursorRow;
        s.cursorCol = saved.cursorCol;
    }
    s.redraw = true;
}

void endSelection() {
    editorState.selecting = false;
    editorState.selectedSame = false;
    editorState.sameCells.clear();
}

void tellUser(const std::string& text, bool isError) {
    editorState.message = text;
    editorState.messageIsError = isError;
    editorState.redraw = true;
}

void resetEditorForTest() {
    editorState = EditorState{};
    editorState.level = FIRST_LEVEL;
    enemyOverlayShown = false;
}

}  // namespace glyphcave
