// start_up.h -- the program's entry: random seed, display, text grid, glyph tables, then the menu
#pragma once

namespace glyphcave {

// Seeds the random source from a reading that differs run to run, opens the display in a window
// and then full screen, sets work page 1 and visible page 0, lays the text grid over it, fills
// the glyph tables and enters the menu. Never returns; the menu ends the program.
[[noreturn]] void startProgram();

}  // namespace glyphcave
