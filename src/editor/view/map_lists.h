// map_lists.h -- the lists of maps: the chooser the editor starts with, and the maps to import
// a level from
#pragma once

namespace glyphcave {

// The chooser: every map to choose, those with a recovery file marked, and "new map ...".
void drawChooser();
// The maps to import a level from, over the overview's highlighted level.
void drawImportChooser();

}  // namespace glyphcave
