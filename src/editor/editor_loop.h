// editor_loop.h -- the editor's start, its passes and its close
#pragma once

namespace glyphcave {

// The argument that opens the default cave, beside its path "data/default.map".
inline constexpr const char* DEFAULT_MAP_ARGUMENT = "-";

// How the editor starts from its arguments: none, or one empty one (as the game's EDIT MAP
// starts it), shows the chooser; "-" or "data/default.map" opens the default cave; one map
// name, with or without ".map", opens maps/NAME.map (the chooser, saying why, when it cannot be
// read). A name of letters, digits, '-' and '_' may name a new map; any other name LOAD MAP
// takes must name a map file that is there. False, with nothing opened, for any other name or
// more than one argument.
bool startEditor(int argumentCount, const char* const* arguments);

// One pass: a close request ends the editor (keeping unsaved changes in the recovery file),
// then every typed key and mouse event is handled, unsaved changes due for their recovery file
// are written there, then the screen is redrawn when it changed.
void editorPass();
// Passes until the editor ends, giving up the processor when nothing happens until the next
// recovery write is due.
void runEditor();

}  // namespace glyphcave
