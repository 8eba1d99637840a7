// Held keys as the keyboard reports them at the moment an entry is handled.
#include "editor/input/key_codes.h"

#include "shell/keyboard.h"

namespace glyphcave {

bool shiftHeld() {
    return isKeyDown(KEY_LEFT_SHIFT) || isKeyDown(KEY_RIGHT_SHIFT);
}

}  // namespace glyphcave
