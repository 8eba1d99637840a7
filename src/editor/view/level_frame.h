// level_frame.h -- the level being edited on screen: its cells, the frame around them and the
// rulers on the frame
#pragma once

#include "editor/figures/enemy_overlay.h"
#include "levels/map_check.h"

namespace glyphcave {

// Draws the frame around the level, its rulers ticking and numbering every RULER_STEP-th row
// and column below and to the right of it.
void drawFrame();

// Draws the cells of the current level: the start, the cursor, the marked cells, the cells of
// `check`'s findings, a paste or shape being placed and, when there is one, the enemies' overlay
// behind them.
void drawLevelCells(const LevelCheck& check, const EnemyOverlay* overlay);

// The screen row and column of a level cell, and back: false off the level.
bool screenCellToLevel(int screenRow, int screenCol, int& row, int& col);

}  // namespace glyphcave
