// Shift is read from the typed letter itself, or from the held key for a layout that types it
// in lower case.
#include "editor/level_tools.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/enemy_overlay.h"
#include "editor/test_play.h"

namespace glyphcave {

bool levelToolKey(int code) {
    const bool shifted = (code >= 'A' && code <= 'Z') || shiftHeld();
    const int letter = code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    EditorState& s = editorState;
    switch (letter) {
        case 't':
            testPlayLevel(shifted);
            return true;
        case 'v':
            playerViewFromCursor = shifted;
            s.mode = EditorMode::PLAYER_VIEW;
            s.redraw = true;
            return true;
        case 'e':
            enemyOverlayShown = !enemyOverlayShown;
            s.redraw = true;
            return true;
        default:
            return false;
    }
}

}  // namespace glyphcave
