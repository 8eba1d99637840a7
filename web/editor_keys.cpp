// The map editor's touch controls, which press any key of the keyboard, Ctrl + a key among
// them; the game's page has fewer keys and does without. Built into the editor's browser
// program only.
#include "platform/web/editor_touch_keys.h"
#include "platform/web/web_shared.h"

// A touch control of the editor went down (`down` 1) or up (0): `code` is the key's PC scan
// code, plus 128 for the key with Ctrl held (editor_touch_keys.h). Called from the page's
// script, never inside the program.
extern "C" __attribute__((used)) void glyphcaveEditorKey(int code, int down) {
    glyphcave::KeyEvent events[3];
    const int count = glyphcave::web::editorTouchEvents(code, down != 0, events);
    for (int i = 0; i < count; ++i) {
        glyphcave::web::pushKeyEvent(events[i]);
    }
}
