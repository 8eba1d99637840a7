// glyphcave-board: the world board server. Keeps maps and the runs that play back on them to
// the end they claim, and answers each map's board.
#include <cstdio>
#include <string>
#include <vector>

#include "board/board_http.h"
#include "board/board_options.h"
#include "board/board_routes.h"
#include "board/board_store.h"
#include "board/run_check.h"

int main(int argc, char** argv) {
    using namespace glyphcave;
    BoardOptionsParse parse = parseBoardOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parse.helpAsked) {
        std::fputs(BOARD_USAGE, stdout);
        return 0;
    }
    if (!parse.ok) {
        std::fprintf(stderr, "glyphcave-board: %s\n%s", parse.error.c_str(), BOARD_USAGE);
        return 2;
    }
    const BoardOptions& options = parse.options;
    BoardStore store;
    std::string error;
    if (!openStore(store, options.databaseUrl, options.dataFolder, error)) {
        std::fprintf(stderr, "glyphcave-board: %s\n", error.c_str());
        return 1;
    }
    prepareRunChecks();
    int maps = keepShippedMaps(store, options.gameFolder);
    std::fprintf(stderr, "glyphcave-board: %d of the game's maps kept from %s\n", maps,
                 options.gameFolder.c_str());
    int status = serveBoard(store, options);
    closeStore(store);
    return status;
}
