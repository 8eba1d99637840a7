// level_tools.h -- the editor's keys that show a level as the game plays it: T and Shift+T
// (test play), V and Shift+V (the player's view), E (where the enemies come from)
#pragma once

namespace glyphcave {

// Acts on one typed-key code of the editing mode (a byte, or 256 + a scan code) when it is one
// of these keys, and says whether it was.
bool levelToolKey(int code);

}  // namespace glyphcave
