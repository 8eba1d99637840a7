// help_page.h -- F1: every key of the editing mode on one page, from the editing keys' list
#pragma once

namespace glyphcave {

// Draws the help page: one line per line of keys of the list, then the notes on the mouse,
// the recovery file and the levels a game plays.
void drawHelp();

}  // namespace glyphcave
