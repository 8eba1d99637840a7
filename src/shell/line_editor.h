// line_editor.h -- the line editor of the text entries, on the typed-key queue
#pragma once

#include <string>

namespace glyphcave {

// Prints the prompt and edits one line at the cursor until Enter; returns the line as typed.
std::string readLine(const std::string& prompt);

}  // namespace glyphcave
