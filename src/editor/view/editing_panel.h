// editing_panel.h -- the panel right of the level: the map, the level's check and findings, the
// cursor, the brush, the selection, the message and the keys' legend
#pragma once

#include "levels/map_check.h"

namespace glyphcave {

// Draws the panel for the level `check` was made of; the palette takes the lower part while it
// is open.
void drawPanel(const LevelCheck& check);

// How many lines the findings of the current level take in the panel; [ and ] scroll them when
// there are more than PANEL_FINDING_LINES.
int findingLineCount();

}  // namespace glyphcave
