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
void paintAtCursor();
// Paints the four-connected region of cells holding the glyph under the cursor; nothing when
// the brush would paint the same glyph.
void fillAtCursor();
// The player start of the level goes on the cursor.
void placeStartAtCursor();

// Moves the cursor by rows and columns, held to the level; with `extendSelection` the
// rectangle from where a selection began grows to the cursor, otherwise the selection ends.
// In draw mode every cell entered is painted, each move one step.
void moveCursor(int rows, int cols, bool extendSelection);
void toggleDrawMode();

// The marked rectangle (or the cursor's cell) onto the clipboard; cut then blanks it.
void copySelection();
void cutSelection();
// The clipboard with its top left corner on the cursor, clipped to the level; as copied, with
// no joining. Nothing without a clipboard.
void pasteAtCursor();

// Copies every tile and the start of the current level onto level `target` (1..90); false,
// with nothing changed, for any other number or the current level itself.
bool copyLevelTo(int target);
// Shows level 1..90 (others are held to it), the cursor kept; the selection ends.
void goToLevel(int level);

// Undo and redo of the newest step, showing its level; false when there is none.
bool undoStep();
bool redoStep();

}  // namespace glyphcave
