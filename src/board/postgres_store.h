// postgres_store.h -- the board's tables in PostgreSQL, shared by every server process on it
#pragma once

#include <string>

#include "board/board_records.h"

namespace glyphcave {

struct PostgresStore;

// Connections kept open to the database, each taken by one request at a time.
inline constexpr int POSTGRES_CONNECTIONS = 8;

// Connects to `url` and makes the tables when missing; nullptr with `error` set when it cannot.
PostgresStore* openPostgresStore(const std::string& url, std::string& error);
// Disconnects; nullptr is ignored.
void closePostgresStore(PostgresStore* store);

MapKept postgresKeepMap(PostgresStore& store, const std::string& sha256, const std::string& bytes);
MapFound postgresFindMap(PostgresStore& store, const std::string& sha256);
RunKept postgresKeepRun(PostgresStore& store, const RunToKeep& run);
BoardRead postgresReadBoard(PostgresStore& store, const std::string& mapSha256, int limit);

}  // namespace glyphcave
