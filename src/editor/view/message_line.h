// message_line.h -- the editor's line of messages: the last outcome, a question, or a typed
// line with what it is for
#pragma once

namespace glyphcave {

// Draws in `lines` screen lines of `width` from `row`, `col`: what the mode asks (a typed line,
// a question), otherwise the last message, in red for an error.
void drawMessage(int row, int col, int width, int lines);

}  // namespace glyphcave
