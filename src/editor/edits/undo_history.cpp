// Steps keep every cell's glyph before and after, so undoing plays them backwards.
#include "editor/edits/undo_history.h"

#include "editor/editor_state.h"
#include "levels/level_store.h"

namespace glyphcave {

UndoHistory undoHistory;

namespace {

void applyBackwards(const EditStep& step) {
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

// Takes the newest step of `from`, plays it backwards or forwards and keeps it in `to`.
bool replayStep(std::vector<EditStep>& from, std::vector<EditStep>& to, bool forwards, int& level) {
    endEdit();
    if (from.empty()) {
        return false;
    }
    EditStep step = std::move(from.back());
    from.pop_back();
    if (forwards) {
        applyForwards(step);
    } else {
        applyBackwards(step);
    }
    level = step.level;
    to.push_back(std::move(step));
    const int current = undoHistory.done.empty() ? 0 : undoHistory.done.back().serial;
    editorState.unsaved = current != undoHistory.savedSerial;
    return true;
}

bool stepIsEmpty(const EditStep& step) {
    return step.tiles.empty() && step.starts.empty();
}

// Called before the open step's first change is recorded.
void startChanging() {
    if (stepIsEmpty(undoHistory.open)) {
        editorState.unsaved = true;
        editorState.message.clear();
        editorState.messageIsError = false;
        editorState.redraw = true;
    }
}

}  // namespace

void beginEdit(int level, const char* what) {
    if (undoHistory.stepOpen) {
        endEdit();
    }
    undoHistory.open = EditStep{level, what, ++undoHistory.lastSerial, {}, {}, currentSelection()};
    undoHistory.stepOpen = true;
}

void changeTile(int row, int col, int level, uint8_t glyph) {
    if (!onGrid(row, col, level) || tileAt(row, col, level) == glyph) {
        return;
    }
    if (!undoHistory.stepOpen) {
        beginEdit(level, "change");
    }
    startChanging();
    undoHistory.open.tiles.push_back(TileChange{row, col, level, tileAt(row, col, level), glyph});
    setTileAt(row, col, level, glyph);
}

void changeStart(int level, int row, int col) {
    if (level < 0 || level >= LEVEL_COUNT ||
        (playerRowOn(level) == row && playerColOn(level) == col)) {
        return;
    }
    if (!undoHistory.stepOpen) {
        beginEdit(level, "start move");
    }
    startChanging();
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
    if (stepIsEmpty(step)) {
        return false;
    }
    undoHistory.done.push_back(std::move(step));
    undoHistory.undone.clear();
    return true;
}

bool undoEdit(int& level) {
    return replayStep(undoHistory.done, undoHistory.undone, false, level);
}

bool redoEdit(int& level) {
    return replayStep(undoHistory.undone, undoHistory.done, true, level);
}

void clearHistory() {
    undoHistory = UndoHistory{};
}

void markHistorySaved() {
    endEdit();
    undoHistory.savedSerial = undoHistory.done.empty() ? 0 : undoHistory.done.back().serial;
}

void forgetSavedState() {
    undoHistory.savedSerial = -1;
}

}  // namespace glyphcave
