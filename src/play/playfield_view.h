// playfield_view.h -- the picture of a level in play: status lines, explored cave, player, enemies
#pragma once

namespace glyphcave {

inline constexpr int STATUS_LEVEL_ROW = 32;
inline constexpr int STATUS_WHIPS_ROW = 33;
inline constexpr int STATUS_SCORE_ROW = 34;

// Rebuilds the whole picture on the work page and presents it: clears the page, lets sight
// mark what the player sees now, prints LEVEL, WHIPS and SCORE on rows 32..34, the seen cells
// of rows 1..30 and columns 0..30, the cells in sight in LIT_COLOUR, the player, every enemy
// that stands on a seen cell, then presentPage. Store row and column are the screen row and
// column; every glyph ends with a line break, so a 0 coordinate lands where the text screen's
// rules put it. Needs work page 1, visible page 0 and a level in play (1..90).
void drawPlayfield();

}  // namespace glyphcave
