// The board's database: each operation goes to the backend that was opened.
#include "board/board_store.h"

#include "board/postgres_store.h"
#include "board/sqlite_store.h"

namespace glyphcave {

bool openStore(BoardStore& store, const std::string& databaseUrl, const std::string& dataFolder,
               std::string& error) {
    if (!databaseUrl.empty()) {
        store.postgres = openPostgresStore(databaseUrl, error);
        return store.postgres != nullptr;
    }
    store.sqlite = openSqliteStore(dataFolder, error);
    return store.sqlite != nullptr;
}

void closeStore(BoardStore& store) {
    closePostgresStore(store.postgres);
    closeSqliteStore(store.sqlite);
    store = BoardStore{};
}

MapKept keepMap(BoardStore& store, const std::string& sha256, const std::string& bytes) {
    return store.postgres ? postgresKeepMap(*store.postgres, sha256, bytes)
                          : sqliteKeepMap(*store.sqlite, sha256, bytes);
}

MapFound findMap(BoardStore& store, const std::string& sha256) {
    return store.postgres ? postgresFindMap(*store.postgres, sha256)
                          : sqliteFindMap(*store.sqlite, sha256);
}

RunKept keepRun(BoardStore& store, const RunToKeep& run) {
    return store.postgres ? postgresKeepRun(*store.postgres, run)
                          : sqliteKeepRun(*store.sqlite, run);
}

BoardRead readBoard(BoardStore& store, const std::string& mapSha256, int limit) {
    return store.postgres ? postgresReadBoard(*store.postgres, mapSha256, limit)
                          : sqliteReadBoard(*store.sqlite, mapSha256, limit);
}

}  // namespace glyphcave
