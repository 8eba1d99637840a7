// editor_screen.h -- the editor's whole screen in each of its modes
#pragma once

namespace glyphcave {

// Draws the whole screen of the editor's mode on the work page and presents it. The player's
// view is the game's own playfield: sight from the level's start, enemies placed as on
// entering the level, the game's colours; what it marks as seen is forgotten again.
void drawEditor();

}  // namespace glyphcave
