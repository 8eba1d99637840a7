// editor_loop.h -- the editor's start, its passes and its close
#pragma once

namespace glyphcave {

// How the editor starts from its arguments: none, or one empty one (as the game's EDIT MAP
// starts it), shows the chooser; one map name opens maps/NAME.map (the chooser, saying why, when
// it cannot be read). False, with nothing opened, for a name that is not letters, digits, '-'
// and '_', or more than one argument.
bool startEditor(int argumentCount, const char* const* arguments);

// One pass: a close request ends the editor (keeping unsaved changes in the recovery file),
// then every typed key and mouse event is handled, unsaved changes due for their recovery file
// are written there, then the screen is redrawn when it changed.
void editorPass();
// Passes until the editor ends, giving up the processor when nothing happens until the next
// recovery write is due.
void runEditor();

}  // namespace glyphcave
