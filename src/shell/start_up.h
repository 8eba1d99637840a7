// start_up.h -- the program's start: random seed, display, text grid
#pragma once

namespace glyphcave {

// Seeds the random source from a reading that differs run to run, opens the display in a window
// and then full screen, sets work page 1 and visible page 0 and lays the text grid over it.
// Called by startProgram (game_flow.h), which then enters the menu. Once the display is open it
// says on stderr which of the game's own files are missing (tellMissingGameFiles).
void prepareProgram();
// One line on stderr for each of the files the title screen and PLAY MAP need (data/KM.asc,
// data/default.map) that is not in the working directory: which file, the folder it was looked
// for in, and that the game runs in the folder that holds data/.
void tellMissingGameFiles();

}  // namespace glyphcave
