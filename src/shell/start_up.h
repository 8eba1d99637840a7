// start_up.h -- the program's start: random seed, display, text grid
#pragma once

namespace glyphcave {

// Seeds the random source from a reading that differs run to run, opens the display in a window
// and then full screen, sets work page 1 and visible page 0 and lays the text grid over it.
// Called by startProgram (game_flow.h), which then enters the menu.
void prepareProgram();

}  // namespace glyphcave
