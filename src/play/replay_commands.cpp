// The replay commands, parsed and carried out without a window.
#include "play/replay_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "play/replay_playback.h"

namespace glyphcave {

namespace {

constexpr const char* VERIFY_USAGE = "glyphcave: usage: glyphcave --verify FILE [--map MAPFILE]";

// FILE and an optional "--map MAPFILE" after the command word, in either order.
bool readFileArguments(int argc, const char* const* argv, std::string& file, std::string& map) {
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--map") == 0 && i + 1 < argc && map.empty()) {
            map = argv[++i];
        } else if (file.empty() && argv[i][0] != '\0' && std::strcmp(argv[i], "--map") != 0) {
            file = argv[i];
        } else {
            return false;
        }
    }
    return !file.empty();
}

}  // namespace

bool isReplayCommand(int argc, const char* const* argv) {
    return argc > 1 &&
           (std::strcmp(argv[1], "--verify") == 0 || std::strcmp(argv[1], "--watch") == 0);
}

int runVerifyCommand(int argc, const char* const* argv) {
    std::string file, map;
    if (!readFileArguments(argc, argv, file, map)) {
        std::fprintf(stderr, "%s\n", VERIFY_USAGE);
        return 1;
    }
    prepareReplayPlayback();
    const PlaybackResult result = verifyReplayFile(file, map);
    const std::string line = playbackLine(result);
    std::fprintf(result.outcome == PlaybackOutcome::PLAYED ? stdout : stderr, "%s\n", line.c_str());
    return result.outcome == PlaybackOutcome::PLAYED ? 0 : 1;
}

}  // namespace glyphcave
