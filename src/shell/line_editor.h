// line_editor.h -- the line editor of the text entries, on the typed-key queue
#pragma once

#include <string>

namespace glyphcave {

// Prints the prompt and edits one line at the cursor until Enter; returns the line as typed.
// `choices` are names the player may pick instead of typing ('|' between them; see askFor).
std::string readLine(const std::string& prompt, const char* choices = "");

}  // namespace glyphcave
