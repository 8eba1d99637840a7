// undo_history.h -- every change of the open map, undone and redone step by step without limit
#pragma once

#include <cstdint>
#include <vector>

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
    int level;  // where the user was, shown again when the step is undone or redone
    std::vector<TileChange> tiles;
    std::vector<StartChange> starts;
};

// The steps of the open map. Written only by the operations below; cleared when a map opens.
struct UndoHistory {
    std::vector<EditStep> done;    // oldest first
    std::vector<EditStep> undone;  // the newest undone step last
    EditStep open;
    bool stepOpen;
};
extern UndoHistory undoHistory;

// Starts a step on `level`, closing an open one first.
void beginEdit(int level);
// Changes a tile of the level store within the open step (one is begun on that level when none
// is). Off the grid, or to the glyph the cell already holds, nothing happens.
void changeTile(int row, int col, int level, uint8_t glyph);
// Moves the player start of a level (0..90) within the open step.
void changeStart(int level, int row, int col);
// Closes the open step. A step that changed something marks the map unsaved and forgets what
// was undone; an empty step is dropped. True when the step changed something.
bool endEdit();

// Undoes the newest step, or redoes the newest undone one; false when there is none. `level`
// receives the step's level.
bool undoEdit(int& level);
bool redoEdit(int& level);

// Forgets every step.
void clearHistory();

}  // namespace glyphcave
