// The browser backend's other ways in: the page's touch controls and text field, which press
// keys and type characters as the keyboard does, and what the game asks for, told to the page
// so that it shows the controls that count there.
#include <emscripten.h>

#include "platform/code_page_437.h"
#include "platform/pad_keys.h"
#include "platform/platform.h"
#include "platform/web/web_shared.h"

namespace glyphcave {
namespace {

// clang-format off
// Module.glyphcave.asking is {what: 'keys'|'title'|'play'|'letters'|'line', choices: [...]};
// the page's controls redraw on Module.glyphcave.onAsking.
EM_JS(void, tellPageAsking, (int asking, const char* choices), {
    const names = ['keys', 'title', 'play', 'letters', 'line'];
    const text = UTF8ToString(choices);
    const bridge = Module.glyphcave;
    bridge.asking = {what: names[asking] || 'keys', choices: text ? text.split('|') : []};
    if (bridge.onAsking) {
        bridge.onAsking(bridge.asking);
    }
});
// clang-format on

}  // namespace

void askFor(Asking asking, const char* choices) {
    web::askedFor(asking, choices ? choices : "");
    tellPageAsking(static_cast<int>(asking), choices ? choices : "");
}

}  // namespace glyphcave

// A touch control went down (`down` 1) or up (0): the key with the PC scan code `scan` (one of
// the arrows, Space, Enter, Escape, P and the letters of the game's questions) pressed or let go,
// its typed entry with the press. Called from the page's script, never inside the program.
extern "C" EMSCRIPTEN_KEEPALIVE void glyphcaveTouchKey(int scan, int down) {
    using namespace glyphcave;
    if (scan <= 0 || scan > 127) {
        return;
    }
    if (!down) {
        web::pushKeyEvent({KeyEventKind::KEY_UP, static_cast<uint8_t>(scan)});
        return;
    }
    KeyEvent events[2];
    int count = keyPressEvents(static_cast<uint8_t>(scan), events);
    for (int i = 0; i < count; ++i) {
        web::pushKeyEvent(events[i]);
    }
}

// The page's text field typed the character `codePoint` (8 for a character rubbed out): its
// code page 437 byte, as the keyboard types it; characters without one are dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void glyphcaveTypeCharacter(int codePoint) {
    using namespace glyphcave;
    if (codePoint == 8) {
        web::pushKeyEvent({KeyEventKind::TYPED_BYTE, 8});
        return;
    }
    int code = codePoint > 0 ? cp437FromUnicode(static_cast<char32_t>(codePoint)) : -1;
    if (code >= 32) {
        web::pushKeyEvent({KeyEventKind::TYPED_BYTE, static_cast<uint8_t>(code)});
    }
}
