// undo_history.h -- every change of the open map, undone and redone step by step without limit
#pragma once

#include <cstdint>
#include <vector>

#include "editor/editor_state.h"

namespace glyphcave {

struct TileChange {
    int row, col, level;
    uint8_t before, after;
};

struct StartChange {
    int level;
    uint8_t rowBefore, colBefore, rowAfter, colAfter;
};

// One step the user took: a paint, a fill, a paste, a start move, a level copy ...
struct EditStep {
    int level;         // where the user was, shown again when the step is undone or redone
    const char* what;  // what the step did, in the panel's words ("fill", "paste" ...)
    int serial;        // 1, 2, ... in the order the steps were taken; never given twice
    std::vector<TileChange> tiles;
    std::vector<StartChange> starts;
    SelectionState selection;  // what was marked when the step began, marked again by undo
};

// The steps of the open map. Written only by the operations below; cleared when a map opens.
struct UndoHistory {
    std::vector<EditStep> done;    // oldest first
    std::vector<EditStep> undone;  // the newest undone step last
    EditStep open;
    bool stepOpen;
    int lastSerial;   // of the newest step ever begun
    int savedSerial;  // of the newest done step when the map was opened or saved: 0 for none,
                      // -1 when no state of the history is the file's
};
extern UndoHistory undoHistory;

// Starts a step on `level` that does `what` (a lasting text), closing an open one first. The
// step keeps the selection of that moment.
void beginEdit(int level, const char* what);
// Changes a tile of the level store within the open step (one is begun on that level when none
// is). Off the grid, or to the glyph the cell already holds, nothing happens. The first change
// of a step marks the map unsaved and clears the panel's message, which spoke of what came
// before.
void changeTile(int row, int col, int level, uint8_t glyph);
// Moves the player start of a level (0..90) within the open step.
void changeStart(int level, int row, int col);
// Closes the open step. A step that changed something is kept and forgets what was undone; an
// empty step is dropped. True when the step changed something.
bool endEdit();

// Undoes the newest step, or redoes the newest undone one; false when there is none. `level`
// receives the step's level; the step is then the newest of `undone`, or of `done`. The map
// counts as unsaved unless the history is back at the state last opened or saved.
bool undoEdit(int& level);
bool redoEdit(int& level);

// Forgets every step; the map as it is now counts as the file's.
void clearHistory();
// The map as it is now is the file's (it has just been saved).
void markHistorySaved();
// No state of the history is the file's (unsaved changes were restored from elsewhere).
void forgetSavedState();

}  // namespace glyphcave
