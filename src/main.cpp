// The game takes one option, --open, for a link or a map file; start-up hands over to the menu,
// which ends the program.
#include <cstdio>

#include "levels/opened_link.h"
#include "shell/start_up.h"

int main(int argc, char** argv) {
    if (!glyphcave::takeProgramArguments(argc, argv)) {
        std::fputs("usage: glyphcave [--open LINK | --open FILE.map]\n", stderr);
        return 2;
    }
    glyphcave::startProgram();
}
