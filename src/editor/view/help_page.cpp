// The help is made of the same list the keys act from, so it cannot fall behind them.
#include "editor/view/help_page.h"

#include <iterator>
#include <string>

#include "editor/input/key_table.h"
#include "editor/view/screen_layout.h"
#include "editor/view/view_text.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// The help's lines after those of the keys.
const char* const HELP_NOTES[] = {
    "Mouse: left drag as M chose, right button takes the glyph under it, the wheel turns the "
    "level.",
    "Closing the window keeps unsaved changes in a recovery file, offered when the map next opens.",
    "A game plays a map's levels in order, from level 1 up to the first one after it without "
    "floor.",
};

}  // namespace

void drawHelp() {
    putText(1, 3, "MAP EDITOR: EVERY KEY (any key returns)", EDITOR_TITLE_COLOUR);
    const int lines = static_cast<int>(editingKeyHelp().size() + std::size(HELP_NOTES));
    // A blank line under the title while the page has room for it.
    int row = lines + 2 < SCREEN_ROWS ? 3 : 2;
    for (const std::string& text : editingKeyHelp()) {
        putText(row++, 3, text, EDITOR_TEXT_COLOUR);
    }
    for (const char* text : HELP_NOTES) {
        putText(row++, 3, text, EDITOR_TEXT_COLOUR);
    }
}

}  // namespace glyphcave
