// The board's tables in one SQLite file, every value bound as a parameter.
#include "board/sqlite_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

namespace glyphcave {

// The connection and its prepared statements; `lock` is held for every use of them, since one
// connection serves one statement at a time.
struct SqliteStore {
    sqlite3* db = nullptr;
    std::mutex lock;
    sqlite3_stmt* insertMap = nullptr;
    sqlite3_stmt* selectMap = nullptr;
    sqlite3_stmt* hasMap = nullptr;
    sqlite3_stmt* insertRun = nullptr;
    sqlite3_stmt* selectRun = nullptr;
    sqlite3_stmt* countAbove = nullptr;
    sqlite3_stmt* countRuns = nullptr;
    sqlite3_stmt* selectBoard = nullptr;
};

namespace {

const char* const SCHEMA =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS maps ("
    "  sha256 TEXT PRIMARY KEY,"
    "  bytes BLOB NOT NULL,"
    "  kept_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS runs ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  map TEXT NOT NULL REFERENCES maps(sha256),"
    "  run_sha256 TEXT NOT NULL UNIQUE,"
    "  name BLOB NOT NULL,"
    "  level INTEGER NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  finished INTEGER NOT NULL,"
    "  replay BLOB NOT NULL,"
    "  kept_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS runs_in_board_order ON runs(map, score DESC, id);";

// Binds texts and blobs without copying: every statement is reset before its arguments go.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
void bindBlob(sqlite3_stmt* statement, int index, const std::string& bytes) {
    sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}
std::string columnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes == nullptr ? std::string() : std::string(static_cast<const char*>(bytes), size);
}
BoardEntry columnEntry(sqlite3_stmt* statement, int first) {
    return {columnBytes(statement, first), sqlite3_column_int(statement, first + 1),
            static_cast<int32_t>(sqlite3_column_int64(statement, first + 2)),
            sqlite3_column_int(statement, first + 3) != 0};
}

// Done with a statement: its row let go and its arguments unbound, the store's lock still held.
void finish(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

std::string failure(SqliteStore& store) {
    return sqlite3_errmsg(store.db);
}

bool prepare(SqliteStore& store, const char* sql, sqlite3_stmt*& statement) {
    return sqlite3_prepare_v3(store.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
           SQLITE_OK;
}

bool execute(SqliteStore& store, const char* sql) {
    return sqlite3_exec(store.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Counts what a counting statement finds, its arguments already bound; -1 on a failure.
int64_t countOf(sqlite3_stmt* statement) {
    int64_t count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    finish(statement);
    return count;
}

}  // namespace

SqliteStore* openSqliteStore(const std::string& dataFolder, std::string& error) {
    std::error_code made;
    std::filesystem::create_directories(dataFolder, made);
    if (made) {
        error = "cannot make " + dataFolder + ": " + made.message();
        return nullptr;
    }
    auto* store = new SqliteStore;
    const std::string path = (std::filesystem::path(dataFolder) / SQLITE_FILE_NAME).string();
    bool ready =
        sqlite3_open_v2(path.c_str(), &store->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW |
                            SQLITE_OPEN_FULLMUTEX,
                        nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(store->db, 10000) == SQLITE_OK && execute(*store, SCHEMA) &&
        prepare(*store,
                "INSERT INTO maps(sha256, bytes, kept_at) VALUES(?1, ?2, unixepoch())"
                " ON CONFLICT(sha256) DO NOTHING",
                store->insertMap) &&
        prepare(*store, "SELECT bytes FROM maps WHERE sha256 = ?1", store->selectMap) &&
        prepare(*store, "SELECT 1 FROM maps WHERE sha256 = ?1", store->hasMap) &&
        prepare(*store,
                "INSERT INTO runs(map, run_sha256, name, level, score, finished, replay, kept_at)"
                " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, unixepoch())"
                " ON CONFLICT(run_sha256) DO NOTHING",
                store->insertRun) &&
        prepare(*store,
                "SELECT id, map, name, level, score, finished FROM runs WHERE run_sha256 = ?1",
                store->selectRun) &&
        prepare(*store,
                "SELECT (SELECT COUNT(*) FROM runs WHERE map = ?1 AND score > ?2)"
                " + (SELECT COUNT(*) FROM runs WHERE map = ?1 AND score = ?2 AND id < ?3)",
                store->countAbove) &&
        prepare(*store, "SELECT COUNT(*) FROM runs WHERE map = ?1", store->countRuns) &&
        prepare(*store,
                "SELECT name, level, score, finished FROM runs WHERE map = ?1"
                " ORDER BY score DESC, id ASC LIMIT ?2",
                store->selectBoard);
    if (!ready) {
        error = path + ": " + (store->db ? failure(*store) : "cannot open");
        closeSqliteStore(store);
        return nullptr;
    }
    return store;
}

void closeSqliteStore(SqliteStore* store) {
    if (store == nullptr) {
        return;
    }
    for (sqlite3_stmt* statement :
         {store->insertMap, store->selectMap, store->hasMap, store->insertRun, store->selectRun,
          store->countAbove, store->countRuns, store->selectBoard}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(store->db);
    delete store;
}

MapKept sqliteKeepMap(SqliteStore& store, const std::string& sha256, const std::string& bytes) {
    std::lock_guard<std::mutex> held(store.lock);
    bindText(store.insertMap, 1, sha256);
    bindBlob(store.insertMap, 2, bytes);
    bool done = sqlite3_step(store.insertMap) == SQLITE_DONE;
    finish(store.insertMap);
    if (!done) {
        return {false, false, failure(store)};
    }
    return {true, sqlite3_changes(store.db) == 1, ""};
}

MapFound sqliteFindMap(SqliteStore& store, const std::string& sha256) {
    std::lock_guard<std::mutex> held(store.lock);
    bindText(store.selectMap, 1, sha256);
    int step = sqlite3_step(store.selectMap);
    MapFound found = {step == SQLITE_ROW || step == SQLITE_DONE, step == SQLITE_ROW, "", ""};
    if (step == SQLITE_ROW) {
        found.bytes = columnBytes(store.selectMap, 0);
    } else if (step != SQLITE_DONE) {
        found.error = failure(store);
    }
    finish(store.selectMap);
    return found;
}

RunKept sqliteKeepRun(SqliteStore& store, const RunToKeep& run) {
    std::lock_guard<std::mutex> held(store.lock);
    RunKept kept = {false, false, 0, 0, run.entry, ""};
    if (!execute(store, "BEGIN IMMEDIATE")) {
        kept.error = failure(store);
        return kept;
    }
    sqlite3_stmt* insert = store.insertRun;
    bindText(insert, 1, run.mapSha256);
    bindText(insert, 2, run.runSha256);
    bindBlob(insert, 3, run.entry.name);
    sqlite3_bind_int(insert, 4, run.entry.level);
    sqlite3_bind_int64(insert, 5, run.entry.score);
    sqlite3_bind_int(insert, 6, run.entry.finished ? 1 : 0);
    bindBlob(insert, 7, run.replay);
    bool inserted = sqlite3_step(insert) == SQLITE_DONE;
    finish(insert);
    kept.added = inserted && sqlite3_changes(store.db) == 1;

    // The run as kept, the first time or now.
    bindText(store.selectRun, 1, run.runSha256);
    bool found = inserted && sqlite3_step(store.selectRun) == SQLITE_ROW;
    int64_t id = 0;
    std::string map;
    if (found) {
        id = sqlite3_column_int64(store.selectRun, 0);
        map = columnBytes(store.selectRun, 1);
        kept.entry = columnEntry(store.selectRun, 2);
    }
    finish(store.selectRun);
    if (found) {
        bindText(store.countAbove, 1, map);
        sqlite3_bind_int64(store.countAbove, 2, kept.entry.score);
        sqlite3_bind_int64(store.countAbove, 3, id);
        int64_t above = countOf(store.countAbove);
        bindText(store.countRuns, 1, map);
        kept.total = countOf(store.countRuns);
        kept.rank = above + 1;
        found = above >= 0 && kept.total >= 0;
    }
    if (found && execute(store, "COMMIT")) {
        kept.ok = true;
        return kept;
    }
    kept.error = failure(store);
    execute(store, "ROLLBACK");
    kept.added = false;
    return kept;
}

BoardRead sqliteReadBoard(SqliteStore& store, const std::string& mapSha256, int limit) {
    std::lock_guard<std::mutex> held(store.lock);
    BoardRead read = {true, false, {}, ""};
    bindText(store.hasMap, 1, mapSha256);
    int step = sqlite3_step(store.hasMap);
    read.mapKnown = step == SQLITE_ROW;
    finish(store.hasMap);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        return {false, false, {}, failure(store)};
    }
    if (!read.mapKnown) {
        return read;
    }
    bindText(store.selectBoard, 1, mapSha256);
    sqlite3_bind_int(store.selectBoard, 2, limit);
    while ((step = sqlite3_step(store.selectBoard)) == SQLITE_ROW) {
        read.entries.push_back(columnEntry(store.selectBoard, 0));
    }
    if (step != SQLITE_DONE) {
        read = {false, false, {}, failure(store)};
    }
    finish(store.selectBoard);
    return read;
}

}  // namespace glyphcave
