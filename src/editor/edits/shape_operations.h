// shape_operations.h -- drawing in shapes: rectangles, replacing a glyph, a paste that floats
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace glyphcave {

// Each operation below acts on editorState and is one undo step, unless it says otherwise.

// The outline of the marked rectangle (the cursor's cell when none is marked) painted with the
// brush, or with `filled` the whole of it. A rectangle one cell wide is a line. With the wall
// brush the painted cells are joined walls, and the walls beside them join them.
void drawRectangle(bool filled);

// The cells of a line from one cell to another, in order, without gaps: each step moves one
// row or column or both, as a mouse stroke paints.
struct ShapeCell {
    int row, col;
};
std::vector<ShapeCell> lineCells(int fromRow, int fromCol, int toRow, int toCol);
// The cells a mouse tool's drag from one cell to another paints: a line, a rectangle's
// outline or all of it; none for the paint and select tools.
std::vector<ShapeCell> mouseShapeCells(MouseTool tool, int fromRow, int fromCol, int toRow,
                                       int toCol);
// Paints them with the brush as one step (walls join).
void drawMouseShape(MouseTool tool, int fromRow, int fromCol, int toRow, int toCol);
// The shape being dragged covers the cell: true, and the brush's glyph.
bool draggedShapeAt(int row, int col, uint8_t& glyph);
// M: the next mouse tool, and its name as the panel shows it.
void nextMouseTool();
const char* mouseToolName(MouseTool tool);

enum class ReplaceScope : uint8_t { LEVEL, SELECTION, ALL_LEVELS };
// Asks where to replace the glyph under the cursor by the brush (not a step).
void askWhereToReplace();
// While it asks about a wall glyph: that glyph alone, or every wall glyph as one kind.
void toggleReplaceAllWalls();
// What the replace takes, as its message says it: "glyph 201" or "every wall glyph".
std::string replacedKindText();
// Every cell of the scope that holds editorState.replacedGlyph (or any wall glyph) gets the
// brush, as paint gives it (walls join), and the walls left beside them join again. The
// selection's scope is its rectangle, or the cells select same marked. Says in the panel how
// many cells changed.
void replaceGlyph(ReplaceScope scope);

// Ctrl+V: the clipboard floats with its top left corner on the cursor, drawn over the level;
// nothing without a clipboard. Not a step until it is placed.
void startFloatingPaste();
// Moves the floating paste, held so that at least one of its cells stays on the level.
void moveFloatingPaste(int rows, int cols);
// Mirrors it left to right, flips it top to bottom, turns it a quarter turn clockwise (about
// its top left corner).
void mirrorFloatingPaste();
void flipFloatingPaste();
void turnFloatingPaste();
// Puts it down where it floats, clipped to the level, and editing goes on. Its wall cells of
// the double-line family join each other and the walls around them, as painted walls do.
void placeFloatingPaste();
// Editing goes on without it.
void dropFloatingPaste();
// Whether the floating paste covers a cell of the level, and with which glyph.
bool floatingGlyphAt(int row, int col, uint8_t& glyph);

}  // namespace glyphcave
