// The board's tables in PostgreSQL, every value bound as a parameter of a prepared statement.
#include "board/postgres_store.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <vector>

namespace glyphcave {

// A few connections, each lent to one request at a time; `free` lists those not lent.
struct PostgresStore {
    std::string url;
    std::vector<std::unique_ptr<pqxx::connection>> connections;
    std::vector<int> free;
    std::mutex lock;
    std::condition_variable returned;
};

namespace {

// Any number, the same in every server process: it keeps two processes that start at once
// from making the tables both.
constexpr long long SCHEMA_LOCK = 0x676c797068;

const char* const SCHEMA =
    "CREATE TABLE IF NOT EXISTS maps ("
    "  sha256 TEXT PRIMARY KEY,"
    "  bytes BYTEA NOT NULL,"
    "  kept_at BIGINT NOT NULL DEFAULT extract(epoch FROM now())::BIGINT);"
    "CREATE TABLE IF NOT EXISTS runs ("
    "  id BIGSERIAL PRIMARY KEY,"
    "  map TEXT NOT NULL REFERENCES maps(sha256),"
    "  run_sha256 TEXT NOT NULL UNIQUE,"
    "  name BYTEA NOT NULL,"
    "  level INTEGER NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  finished INTEGER NOT NULL,"
    "  replay BYTEA NOT NULL,"
    "  kept_at BIGINT NOT NULL DEFAULT extract(epoch FROM now())::BIGINT);"
    "CREATE INDEX IF NOT EXISTS runs_in_board_order ON runs(map, score DESC, id);";

void prepareStatements(pqxx::connection& connection) {
    connection.prepare("insert_map",
                       "INSERT INTO maps(sha256, bytes) VALUES($1, $2)"
                       " ON CONFLICT(sha256) DO NOTHING RETURNING 1");
    connection.prepare("select_map", "SELECT bytes FROM maps WHERE sha256 = $1");
    connection.prepare("has_map", "SELECT 1 FROM maps WHERE sha256 = $1");
    connection.prepare("insert_run",
                       "INSERT INTO runs(map, run_sha256, name, level, score, finished, replay)"
                       " VALUES($1, $2, $3, $4, $5, $6, $7)"
                       " ON CONFLICT(run_sha256) DO NOTHING RETURNING id");
    connection.prepare("select_run",
                       "SELECT id, map, name, level, score, finished FROM runs"
                       " WHERE run_sha256 = $1");
    connection.prepare("count_above",
                       "SELECT (SELECT COUNT(*) FROM runs WHERE map = $1 AND score > $2)"
                       " + (SELECT COUNT(*) FROM runs WHERE map = $1 AND score = $2 AND id < $3)");
    connection.prepare("count_runs", "SELECT COUNT(*) FROM runs WHERE map = $1");
    connection.prepare("select_board",
                       "SELECT name, level, score, finished FROM runs WHERE map = $1"
                       " ORDER BY score DESC, id ASC LIMIT $2");
}

std::unique_ptr<pqxx::connection> connect(const std::string& url) {
    auto connection = std::make_unique<pqxx::connection>(url);
    prepareStatements(*connection);
    return connection;
}

// One connection lent for the life of a request's operation, given back when it ends. A
// connection found broken is opened again the next time it is lent.
struct LentConnection {
    PostgresStore& store;
    int index;
    explicit LentConnection(PostgresStore& owner) : store(owner) {
        std::unique_lock<std::mutex> held(store.lock);
        store.returned.wait(held, [this] { return !store.free.empty(); });
        index = store.free.back();
        store.free.pop_back();
    }
    ~LentConnection() {
        std::lock_guard<std::mutex> held(store.lock);
        store.free.push_back(index);
        store.returned.notify_one();
    }
    pqxx::connection& get() {
        std::unique_ptr<pqxx::connection>& connection = store.connections[index];
        if (!connection || !connection->is_open()) {
            connection = connect(store.url);
        }
        return *connection;
    }
    void forget() { store.connections[index].reset(); }
};

pqxx::binarystring bytea(const std::string& bytes) {
    return pqxx::binarystring(bytes.data(), bytes.size());
}

BoardEntry rowEntry(const pqxx::row& row, int first) {
    return {pqxx::binarystring(row[first]).str(), row[first + 1].as<int>(),
            row[first + 2].as<int32_t>(), row[first + 3].as<int>() != 0};
}

}  // namespace

PostgresStore* openPostgresStore(const std::string& url, std::string& error) {
    auto* store = new PostgresStore;
    store->url = url;
    try {
        auto first = std::make_unique<pqxx::connection>(url);
        {
            pqxx::work work(*first);
            work.exec_params("SELECT pg_advisory_xact_lock($1)", SCHEMA_LOCK);
            work.exec(SCHEMA);
            work.commit();
        }
        prepareStatements(*first);
        store->connections.push_back(std::move(first));
        for (int index = 1; index < POSTGRES_CONNECTIONS; ++index) {
            store->connections.push_back(connect(url));
        }
    } catch (const std::exception& failure) {
        error = std::string("PostgreSQL: ") + failure.what();
        delete store;
        return nullptr;
    }
    for (int index = 0; index < POSTGRES_CONNECTIONS; ++index) {
        store->free.push_back(index);
    }
    return store;
}

void closePostgresStore(PostgresStore* store) {
    delete store;
}

MapKept postgresKeepMap(PostgresStore& store, const std::string& sha256, const std::string& bytes) {
    LentConnection lent(store);
    try {
        pqxx::work work(lent.get());
        pqxx::result inserted = work.exec_prepared("insert_map", sha256, bytea(bytes));
        work.commit();
        return {true, inserted.size() == 1, ""};
    } catch (const std::exception& failure) {
        lent.forget();
        return {false, false, failure.what()};
    }
}

MapFound postgresFindMap(PostgresStore& store, const std::string& sha256) {
    LentConnection lent(store);
    try {
        pqxx::work work(lent.get());
        pqxx::result rows = work.exec_prepared("select_map", sha256);
        work.commit();
        if (rows.empty()) {
            return {true, false, "", ""};
        }
        return {true, true, pqxx::binarystring(rows[0][0]).str(), ""};
    } catch (const std::exception& failure) {
        lent.forget();
        return {false, false, "", failure.what()};
    }
}

RunKept postgresKeepRun(PostgresStore& store, const RunToKeep& run) {
    LentConnection lent(store);
    RunKept kept = {false, false, 0, 0, run.entry, ""};
    try {
        pqxx::work work(lent.get());
        const BoardEntry& entry = run.entry;
        pqxx::result inserted =
            work.exec_prepared("insert_run", run.mapSha256, run.runSha256, bytea(entry.name),
                               entry.level, entry.score, entry.finished ? 1 : 0, bytea(run.replay));
        // Read committed: a run with the same replay kept meanwhile by another request or
        // process is seen here.
        pqxx::result rows = work.exec_prepared("select_run", run.runSha256);
        if (rows.empty()) {
            kept.error = "the run just kept is not there";
            return kept;
        }
        const int64_t id = rows[0][0].as<int64_t>();
        const std::string map = rows[0][1].as<std::string>();
        kept.entry = rowEntry(rows[0], 2);
        kept.rank =
            work.exec_prepared("count_above", map, kept.entry.score, id)[0][0].as<int64_t>() + 1;
        kept.total = work.exec_prepared("count_runs", map)[0][0].as<int64_t>();
        work.commit();
        kept.ok = true;
        kept.added = inserted.size() == 1;
    } catch (const std::exception& failure) {
        lent.forget();
        kept.error = failure.what();
    }
    return kept;
}

BoardRead postgresReadBoard(PostgresStore& store, const std::string& mapSha256, int limit) {
    LentConnection lent(store);
    BoardRead read = {true, false, {}, ""};
    try {
        pqxx::work work(lent.get());
        read.mapKnown = !work.exec_prepared("has_map", mapSha256).empty();
        if (read.mapKnown) {
            for (const pqxx::row& row : work.exec_prepared("select_board", mapSha256, limit)) {
                read.entries.push_back(rowEntry(row, 0));
            }
        }
        work.commit();
    } catch (const std::exception& failure) {
        lent.forget();
        return {false, false, {}, failure.what()};
    }
    return read;
}

}  // namespace glyphcave
