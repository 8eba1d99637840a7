// board_records.h -- what the board's database keeps and answers, the same for each backend
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave {

// One run as the board shows it. `name` is code page 437 bytes, as the game's name entry gives it.
struct BoardEntry {
    std::string name;
    int level;
    int32_t score;
    bool finished;
};

// A verified run to keep: its entry, the map it was played on and the replay itself, whose
// SHA-256 tells one run from another.
struct RunToKeep {
    std::string mapSha256;
    std::string runSha256;
    BoardEntry entry;
    std::string replay;
};

// How keeping a map or a run went. `ok` false means the database failed; `error` says how, for
// the server's log, not for the caller's answer.
struct MapKept {
    bool ok;
    bool added;  // false when the map was there already
    std::string error;
};
struct RunKept {
    bool ok;
    bool added;        // false when the same run was kept before; rank and total are still given
    int64_t rank;      // 1 for the best of the map's runs
    int64_t total;     // runs on the map
    BoardEntry entry;  // as kept (the first time, for a run sent twice)
    std::string error;
};
struct MapFound {
    bool ok;
    bool found;
    std::string bytes;
    std::string error;
};
struct BoardRead {
    bool ok;
    bool mapKnown;
    std::vector<BoardEntry> entries;  // best first
    std::string error;
};

}  // namespace glyphcave
