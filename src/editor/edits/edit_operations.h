// edit_operations.h -- what the editor's keys and mouse do to the map: paint, fill, walls,
// the start, selections and the clipboard, levels
#pragma once

#include <cstdint>

namespace glyphcave {

// Each operation below acts on the current level of editorState and is one undo step, unless
// it says otherwise.

// The brush Space, fill, draw mode and the mouse paint with. The wall brush paints walls that
// join themselves; any other brush paints its glyph as it is.
void chooseBrush(uint8_t glyph);
void chooseWallBrush();
// The glyph under the cursor becomes the brush.
void takeBrushFromCursor();

// Paints the brush on a cell within the open step. A wall brush cell gets the wall glyph that
// joins it to its wall neighbours beside it; whenever a cell turns into or out of a wall, or the
// wall brush paints, its wall neighbours are joined again. Off the grid nothing happens.
void paintCell(int row, int col);
// The same on any level 0..90.
void paintCellOn(int row, int col, int level);
void paintAtCursor();
// Paints the four-connected region of cells holding the glyph under the cursor; nothing when
// the brush would paint the same glyph.
void fillAtCursor();
// Paints every marked cell with the brush as one step that does `what`; a wall brush joins
// them all.
void fillSelectedCells(const char* what);
// The player start of the level goes on the cursor.
void placeStartAtCursor();

// Moves the cursor by rows and columns, held to the level; with `extendSelection` the
// rectangle from where a selection began grows to the cursor, otherwise the selection ends.
// In draw mode every cell entered is painted, and a run of moves is one step, as a mouse
// stroke is, until anything else is done.
void moveCursor(int rows, int cols, bool extendSelection);
// The same to a cell of the level (held to it), as a run of single moves.
void moveCursorTo(int row, int col, bool extendSelection);
// Marks the whole level, its far corner (row 31, column 31) on the cursor (not a step).
void selectWholeLevel();
// Marks every cell of the level that holds the cursor's glyph, or every wall glyph when it is
// a wall, and says how many (not a step). A replace, a cut or a fill (F, Shift+R) then takes
// only those cells.
void selectSame();
// Draw mode on paints the cursor's cell at once, the first cell of the run; off ends the run.
void toggleDrawMode();

// The marked rectangle (or the cursor's cell) onto the clipboard; cut then blanks it.
void copySelection();
void cutSelection();

// Shows level 1..90 (others are held to it), the cursor kept; the selection ends.
void goToLevel(int level);

// Undo and redo of the newest step, showing its level with the selection the step was made
// with, and saying in the panel what was taken back or done again; false when there is none.
bool undoStep();
bool redoStep();

}  // namespace glyphcave
