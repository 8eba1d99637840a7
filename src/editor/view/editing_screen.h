// editing_screen.h -- the editing mode's screen: the level in its frame, the panel, the
// figures, the enemies' overlay and the bot's line
#pragma once

namespace glyphcave {

// Draws the editing screen on the work page.
void drawEditing();

// Draws the editing screen on a cleared work page and presents it, as drawEditor does while
// editing; the bot's plays show their progress with it.
void drawEditingPage();

}  // namespace glyphcave
