// line_editor.h -- the line editor of the text entries, on the typed-key queue
#pragma once

#include <string>

namespace glyphcave {

// Prints the prompt and edits one line at the cursor until Enter, or until a held close request
// (platform.h) comes; returns the line as typed so far.
// `choices` are names the player may pick instead of typing ('|' between them; see askFor).
std::string readLine(const std::string& prompt, const char* choices = "");

}  // namespace glyphcave
