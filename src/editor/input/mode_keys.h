// mode_keys.h -- what each typed key does in each of the editor's modes
#pragma once

#include <cstdint>
#include <string>

#include "shell/keyboard.h"

namespace glyphcave {

// The scan codes of the editor's keys are named with the others, in shell/keyboard.h. Ctrl + a
// letter arrives as 255 and the letter key's scan code.

// One typed-key entry (one byte, or 255 and a scan code), as the pass handles it: it acts as
// the editor's current mode says. An empty entry does nothing.
void handleTypedKey(const std::string& entry);

}  // namespace glyphcave
