// Steps keep every cell's glyph before and after, so undoing plays them backwards.
#include "editor/undo_history.h"

#include "editor/editor_state.h"
#include "levels/level_store.h"

namespace glyphcave {

// Records edits while making them: changeTile and changeStart note the old and new value in the
// open step, then write to the level store. endEdit moves a step that holds changes onto `done`,
// and undoEdit and redoEdit pass steps between `done` and `undone` through replayStep. A replay
// writes straight to the store, so it is not itself recorded. Serials tie the steps to the file:
// after a replay, the newest done serial is compared with `savedSerial` to set the unsaved flag.
UndoHistory undoHistory;

namespace {

void applyBackwards(const EditStep& step) {
    // A cell can change twice in one step, say 5 to 7 and then 7 to 9. Newest first puts back 7
    // and then 5; oldest first would end on 7.
    for (auto change = step.tiles.rbegin(); change != step.tiles.rend(); ++change) {
        setTileAt(change->row, change->col, change->level, change->before);
    }
    for (auto change = step.starts.rbegin(); change != step.starts.rend(); ++change) {
        setPlayerCell(change->level, change->rowBefore, change->colBefore);
    }
}

void applyForwards(const EditStep& step) {
    for (const TileChange& change : step.tiles) {
        setTileAt(change.row, change.col, change.level, change.after);
    }
    for (const StartChange& change : step.starts) {
        setPlayerCell(change.level, change.rowAfter, change.colAfter);
    }
}

}  // namespace

void beginEdit(int level) {
    if (undoHistory.stepOpen) {
        endEdit();
    }
    undoHistory.open = EditStep{level, {}, {}};
    undoHistory.stepOpen = true;
}

void changeTile(int row, int col, int level, uint8_t glyph) {
    if (!onGrid(row, col, level) || tileAt(row, col, level) == glyph) {
        return;
    }
    if (!undoHistory.stepOpen) {
        beginEdit(level);
    }
    undoHistory.open.tiles.push_back(TileChange{row, col, level, tileAt(row, col, level), glyph});
    setTileAt(row, col, level, glyph);
}

void changeStart(int level, int row, int col) {
    if (level < 0 || level >= LEVEL_COUNT ||
        (playerRowOn(level) == row && playerColOn(level) == col)) {
        return;
    }
    if (!undoHistory.stepOpen) {
        beginEdit(level);
    }
    undoHistory.open.starts.push_back(StartChange{
        level, static_cast<uint8_t>(playerRowOn(level)), static_cast<uint8_t>(playerColOn(level)),
        static_cast<uint8_t>(row), static_cast<uint8_t>(col)});
    setPlayerCell(level, row, col);
}

bool endEdit() {
    if (!undoHistory.stepOpen) {
        return false;
    }
    undoHistory.stepOpen = false;
    EditStep& step = undoHistory.open;
    if (step.tiles.empty() && step.starts.empty()) {
        return false;
    }
    undoHistory.done.push_back(std::move(step));
    undoHistory.undone.clear();
    editorState.unsaved = true;
    return true;
}

bool undoEdit(int& level) {
    endEdit();
    if (undoHistory.done.empty()) {
        return false;
    }
    EditStep step = std::move(undoHistory.done.back());
    undoHistory.done.pop_back();
    applyBackwards(step);
    level = step.level;
    undoHistory.undone.push_back(std::move(step));
    editorState.unsaved = true;
    return true;
}

bool redoEdit(int& level) {
    endEdit();
    if (undoHistory.undone.empty()) {
        return false;
    }
    EditStep step = std::move(undoHistory.undone.back());
    undoHistory.undone.pop_back();
    applyForwards(step);
    level = step.level;
    undoHistory.done.push_back(std::move(step));
    editorState.unsaved = true;
    return true;
}

void clearHistory() {
    undoHistory = UndoHistory{};
}

}  // namespace glyphcave
