// The game takes one option, --open, for a link, a map or a replay file, or a replay command
// (--verify FILE, --watch FILE); start-up hands over to the menu, which ends the program.
#include <cstdio>
#include <cstring>

#include "play/game_flow.h"
#include "play/opened_link.h"
#include "play/replay_commands.h"
#include "play/replay_watch.h"

int main(int argc, char** argv) {
    if (glyphcave::isReplayCommand(argc, argv) && std::strcmp(argv[1], "--verify") == 0) {
        return glyphcave::runVerifyCommand(argc, argv);
    }
    if (argc == 3 && std::strcmp(argv[1], "--watch") == 0) {
        glyphcave::watchAsked = argv[2];
        glyphcave::startProgram();
    }
    if (!glyphcave::takeProgramArguments(argc, argv)) {
        std::fputs("usage: glyphcave [--open LINK | --open FILE.map | --open FILE.replay]\n",
                   stderr);
        return 2;
    }
    glyphcave::startProgram();
}
