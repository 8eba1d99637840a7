// board_options.h -- the world board server's command line and the limits it sets
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace glyphcave {

inline constexpr int BOARD_DEFAULT_PORT = 8100;
// A map file is 93 440 bytes and a replay of an hour of play a few tens of KB; anything much
// larger is not one of them.
inline constexpr size_t BOARD_BODY_LIMIT = 256 * 1024;
inline constexpr int BOARD_DEFAULT_RATE = 120;            // requests per address per minute
inline constexpr int BOARD_DEFAULT_REPLAY_CPU_MS = 2000;  // CPU for playing back one run
inline constexpr int BOARD_DEFAULT_THREADS = 64;

// How one server runs. Made once from the command line by parseBoardOptions; read-only after.
struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = BOARD_DEFAULT_PORT;          // 0: any free port, printed when listening
    std::string dataFolder = "board-data";  // the SQLite file's folder
    std::string databaseUrl;                // postgresql://... ; empty for SQLite
    std::string gameFolder = ".";           // where data/default.map and maps/*.map are
    std::vector<std::string> origins;       // pages that may call from a browser; "*" any
    std::string siteFolder;                 // the game's page served at /, so it finds its board
    size_t bodyLimit = BOARD_BODY_LIMIT;
    int ratePerMinute = BOARD_DEFAULT_RATE;  // 0: no limit
    int replayCpuMs = BOARD_DEFAULT_REPLAY_CPU_MS;
    int threads = BOARD_DEFAULT_THREADS;
};

// What parsing the command line gave: the options, or one line saying what is wrong.
struct BoardOptionsParse {
    bool ok;
    bool helpAsked;
    BoardOptions options;
    std::string error;
};

// Reads the arguments after the program's name. Every option takes one value; a number out of
// its range, an unknown option or a missing value is an error.
BoardOptionsParse parseBoardOptions(const std::vector<std::string>& arguments);

// The usage text printed for --help and after an error.
extern const char* const BOARD_USAGE;

}  // namespace glyphcave
