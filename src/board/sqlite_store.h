// sqlite_store.h -- the board's tables in one SQLite file
#pragma once

#include <string>

#include "board/board_records.h"

namespace glyphcave {

struct SqliteStore;

inline constexpr const char* SQLITE_FILE_NAME = "board.sqlite";

// Opens (and makes, with its folder) `dataFolder`/board.sqlite; nullptr with `error` set when it
// cannot. One connection, taken by one request at a time.
SqliteStore* openSqliteStore(const std::string& dataFolder, std::string& error);
// Closes it; nullptr is ignored.
void closeSqliteStore(SqliteStore* store);

MapKept sqliteKeepMap(SqliteStore& store, const std::string& sha256, const std::string& bytes);
MapFound sqliteFindMap(SqliteStore& store, const std::string& sha256);
RunKept sqliteKeepRun(SqliteStore& store, const RunToKeep& run);
BoardRead sqliteReadBoard(SqliteStore& store, const std::string& mapSha256, int limit);

}  // namespace glyphcave
