// board_store.h -- the board's database: maps by SHA-256 and the runs kept on them, in SQLite
// or in PostgreSQL behind the same few operations
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave {

struct SqliteStore;
struct PostgresStore;

// One open database. Made by openStore, shared by every request thread, ended by closeStore.
// Each operation is safe to call from several threads at once, and with PostgreSQL from several
// server processes on one database.
struct BoardStore {
    SqliteStore* sqlite = nullptr;
    PostgresStore* postgres = nullptr;
};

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

// Opens the board: PostgreSQL at `databaseUrl` when it is given, else the SQLite file
// "board.sqlite" in `dataFolder` (made if missing). The tables are made when missing. False with
// `error` set when the database cannot be opened or set up.
bool openStore(BoardStore& store, const std::string& databaseUrl, const std::string& dataFolder,
               std::string& error);
void closeStore(BoardStore& store);

// Keeps a map file under its SHA-256 (64 lowercase hex digits).
MapKept keepMap(BoardStore& store, const std::string& sha256, const std::string& bytes);
MapFound findMap(BoardStore& store, const std::string& sha256);

// Keeps a run once: a run with the same runSha256 is not kept again. The rank is the game's
// order of the board: higher score first, and a score equal to one kept earlier below it.
RunKept keepRun(BoardStore& store, const RunToKeep& run);

// The best `limit` runs on a map, best first.
BoardRead readBoard(BoardStore& store, const std::string& mapSha256, int limit);

}  // namespace glyphcave
