// board_store.h -- the board's database: maps by SHA-256 and the runs kept on them, in SQLite
// or in PostgreSQL behind the same few operations
#pragma once

#include <string>

#include "board/board_records.h"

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
