// overview_picture.h -- the overview: all 90 levels with their verdicts, the highlighted one
// drawn small with its figures, and a chart of them all
#pragma once

namespace glyphcave {

// Draws the overview, or while a level is imported over the highlighted one, the other map's
// typed level beside the list.
void drawOverview();

}  // namespace glyphcave
