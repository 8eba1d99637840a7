// The map editor: map_edit.exe, started by the game's EDIT MAP with one empty argument, or with
// the name of a map in maps/, or "-" for the default cave.
#include <cstdio>

#include "editor/editor_loop.h"
#include "editor/files/recovery_files.h"
#include "platform/platform.h"
#include "shell/clock_random.h"
#include "shell/text_screen.h"

int main(int argc, char** argv) {
    using namespace glyphcave;
    seedRandom(seedSeconds());
    if (!startEditor(argc, argv)) {
        std::fputs(
            "usage: map_edit.exe [NAME | NAME.map | -]\n"
            "  opens maps/NAME.map (a new map's name holds letters, digits, - and _ only);\n"
            "  - or data/default.map opens the default cave; no name shows the list of maps\n",
            stderr);
        return 2;
    }
    openDisplay(false);
    openDisplay(true);
    if (!displayOpen()) {
        std::fputs("map_edit: cannot open a window or the screen to edit on\n", stderr);
        return 1;
    }
    holdCloseRequests();
    // Registered after the display, so that it runs first when a lost display ends the program.
    keepRecoveryAtExit();
    setPages(1, 0);
    openTextScreen();
    runEditor();
    return 0;
}
