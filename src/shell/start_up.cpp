// Start-up, in the order the display and the menu need.
#include "shell/start_up.h"

#include "platform/platform.h"
#include "shell/clock_random.h"
#include "shell/glyph_tables.h"
#include "shell/text_screen.h"
#include "shell/title_menu.h"

namespace glyphcave {

void startProgram() {
    // The game clock starts near zero every run, so it would give every run the same enemies.
    seedRandom(seedSeconds());
    openDisplay(false);
    openDisplay(true);
    setPages(1, 0);
    openTextScreen();
    fillGlyphTables();
    runMenu();
}

}  // namespace glyphcave
