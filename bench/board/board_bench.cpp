// The world board under load: board reads a second on one core with 100 000 runs stored, and
// the answer times of fifty clients at once, on SQLite and on a PostgreSQL cluster of its own.
// Runs verified a second are measured on the game's own replays. Not a test: it prints figures.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "board/board_hash.h"
#include "board/board_store.h"
#include "board/run_check.h"
#include "board/sqlite_store.h"
#include "board_servers.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using test::BoardServer;
using test::PostgresCluster;

constexpr int STORED_RUNS = 100000;
constexpr double MEASURE_SECONDS = 3.0;

PostgresCluster& cluster() {
    static PostgresCluster made;
    static bool started = test::startPostgres(made);
    (void)started;
    return made;
}

std::string defaultMap() {
    std::FILE* file = std::fopen(PROJECT_SOURCE_DIR "/data/default.map", "rb");
    std::string bytes(93440, '\0');
    size_t got = file ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    if (file) {
        std::fclose(file);
    }
    bytes.resize(got);
    return bytes;
}

// Fills a board with `count` runs on `map` at once, in SQL: the board's own operations keep
// one run a transaction, which would take minutes for this many.
void storeManyRuns(const std::string& databaseUrl, const std::string& dataFolder,
                   const std::string& map, int count) {
    const char* fill =
        "INSERT INTO runs(map, run_sha256, name, level, score, finished, replay, kept_at)"
        " SELECT '%s', 'bench' || n, 'BENCH', 1 + n %% 90, (n * 7919) %% 9000, 0, '', 0"
        " FROM %s";
    char sql[1024];
    if (databaseUrl.empty()) {
        std::snprintf(sql, sizeof sql, fill, map.c_str(),
                      "(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < "
                      "100000) SELECT n FROM s)");
        sqlite3* db = nullptr;
        sqlite3_open((dataFolder + "/" + SQLITE_FILE_NAME).c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    } else {
        std::snprintf(sql, sizeof sql, fill, map.c_str(), "generate_series(1, 100000) AS g(n)");
        pqxx::connection connection(databaseUrl);
        pqxx::work work(connection);
        work.exec(sql);
        work.commit();
    }
    (void)count;
}

// Pins every thread of a process to one core, the last of the machine.
void pinToOneCore(pid_t pid) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::thread::hardware_concurrency() - 1, &one);
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        sched_setaffinity(std::atoi(task.path().filename().c_str()), sizeof one, &one);
    }
}

// A board of STORED_RUNS runs on the default map, served on one core when `oneCore`; `folder`
// is its data folder, removed by the caller.
bool startLoadedBoard(BoardServer& server, const std::string& databaseUrl, bool oneCore,
                      const std::string& folder, std::string& map) {
    const std::string bytes = defaultMap();
    map = sha256Hex(bytes);
    BoardStore store;
    std::string error;
    if (!openStore(store, databaseUrl, folder, error)) {
        std::fprintf(stderr, "board_bench: %s\n", error.c_str());
        return false;
    }
    keepMap(store, map, bytes);
    closeStore(store);
    storeManyRuns(databaseUrl, folder, map, STORED_RUNS);
    if (!test::startBoardServer(server, databaseUrl, {"--data", folder, "--rate", "0"}, error)) {
        std::fprintf(stderr, "board_bench: %s\n", error.c_str());
        return false;
    }
    // The request threads start with the first request.
    httplib::Client(server.url).Get("/api/boards/" + map);
    if (oneCore) {
        pinToOneCore(server.pid);
    }
    return true;
}

std::string backendUrl(int backend) {
    if (backend == 0) {
        return "";
    }
    return cluster().running ? test::newPostgresDatabase(cluster()) : "unavailable";
}

// Figures of requests sent by `clients` threads for MEASURE_SECONDS, each with its own
// connection: requests a second and the 99th percentile of the answer times.
struct LoadFigures {
    double perSecond;
    double p99Ms;
    int failures;
};

LoadFigures loadBoard(const std::string& url, const std::string& path, int clients) {
    std::vector<std::vector<double>> times(clients);
    std::atomic<int> failures = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(MEASURE_SECONDS);
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            httplib::Client connection(url);
            connection.set_keep_alive(true);
            connection.set_tcp_nodelay(true);
            while (std::chrono::steady_clock::now() < end) {
                auto sent = std::chrono::steady_clock::now();
                auto answer = connection.Get(path.c_str());
                if (!answer || answer->status != 200) {
                    ++failures;
                }
                times[client].push_back(std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - sent)
                                            .count());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<double> all;
    for (const auto& one : times) {
        all.insert(all.end(), one.begin(), one.end());
    }
    std::sort(all.begin(), all.end());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {all.size() / seconds, all.empty() ? 0 : all[all.size() * 99 / 100], failures};
}

// Reads of a board by `clients` clients keeping their connections, the server on one core
// when `oneCore`: reads a second and the 99th percentile of the answer times.
void measureBoardReads(benchmark::State& state, bool oneCore, int clients) {
    const std::string url = backendUrl(static_cast<int>(state.range(0)));
    if (url == "unavailable") {
        state.SkipWithError("no PostgreSQL cluster");
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "board-bench-XXXXXX").string();
    mkdtemp(folder.data());
    BoardServer server;
    std::string map;
    if (!startLoadedBoard(server, url, oneCore, folder, map)) {
        state.SkipWithError("the board did not start");
        return;
    }
    LoadFigures figures{};
    for (auto _ : state) {
        figures = loadBoard(server.url, "/api/boards/" + map + "?limit=10", clients);
    }
    state.counters["reads/s"] = figures.perSecond;
    state.counters["p99_ms"] = figures.p99Ms;
    state.counters["failures"] = figures.failures;
    test::stopBoardServer(server);
    std::filesystem::remove_all(folder);
}

// Board reads a second, the server on one core, eight clients.
void BM_BoardReadsOnOneCore(benchmark::State& state) {
    measureBoardReads(state, true, 8);
}
BENCHMARK(BM_BoardReadsOnOneCore)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Fifty clients at once on every core: the 99th percentile of the board's answer times.
void BM_FiftyClientsReading(benchmark::State& state) {
    measureBoardReads(state, false, 50);
}
BENCHMARK(BM_FiftyClientsReading)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// A game on the default map: `steps` whips and steps a quarter second apart, then given up.
std::string recordedGame(const std::string& map, uint32_t seed, int steps) {
    prepareReplayPlayback();
    std::vector<InputEvent> keys;
    const uint8_t moves[] = {KEY_SPACE, KEY_RIGHT, KEY_SPACE, KEY_DOWN, KEY_SPACE, KEY_LEFT};
    uint64_t at = 400;
    for (int step = 0; step < steps; ++step, at += 250) {
        const uint8_t key = moves[step % 6];
        keys.push_back({at, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), key});
        keys.push_back({at, static_cast<uint8_t>(KeyEventKind::TYPED_KEY), key});
        keys.push_back({at + 60, static_cast<uint8_t>(KeyEventKind::KEY_UP), key});
    }
    keys.push_back({at, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_ESCAPE});
    keys.push_back({at + 50, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_ESCAPE});
    keys.push_back({at + 100, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_Q});
    keys.push_back({at + 100, static_cast<uint8_t>(KeyEventKind::TYPED_BYTE), 'q'});
    keys.push_back({at + 150, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_Q});
    Replay replay = recordScriptedGame(std::vector<uint8_t>(map.begin(), map.end()),
                                       "data/default.map", keys, seed, "BENCH");
    std::vector<uint8_t> bytes = replayBytes(replay);
    return std::string(bytes.begin(), bytes.end());
}

// One run played back as the server does, in a child under the cap: CPU a run, runs a second
// on one core.
void BM_RunVerified(benchmark::State& state) {
    const std::string map = defaultMap();
    const std::string run = recordedGame(map, 4242, static_cast<int>(state.range(0)));
    double cpu = 0;
    int runs = 0;
    for (auto _ : state) {
        RunPlayback playback = playRunBack(run, map, 60000);
        if (playback.outcome != RunOutcome::REACHED_END) {
            state.SkipWithError(playback.error.c_str());
            return;
        }
        cpu += playback.cpuMs;
        ++runs;
    }
    state.counters["cpu_ms/run"] = cpu / runs;
    state.counters["runs/s/core"] = 1000.0 * runs / cpu;
    state.counters["replay_bytes"] = static_cast<double>(run.size());
}
BENCHMARK(BM_RunVerified)->Arg(20)->Arg(1200)->Unit(benchmark::kMillisecond);

// Fifty clients sending runs at once, each its own four and one that all of them send: the
// 99th percentile of the answers, and whether the board holds each run once.
void BM_FiftyClientsSending(benchmark::State& state) {
    const std::string url = backendUrl(static_cast<int>(state.range(0)));
    if (url == "unavailable") {
        state.SkipWithError("no PostgreSQL cluster");
        return;
    }
    constexpr int CLIENTS = 50;
    constexpr int OWN_RUNS = 4;
    const std::string map = defaultMap();
    std::vector<std::string> runs;
    for (int run = 0; run < CLIENTS * OWN_RUNS + 1; ++run) {
        runs.push_back(recordedGame(map, 1000 + run, 12));
    }
    std::string folder = (std::filesystem::temp_directory_path() / "board-bench-XXXXXX").string();
    mkdtemp(folder.data());
    BoardServer server;
    std::string error;
    if (!test::startBoardServer(server, url, {"--data", folder, "--rate", "0"}, error)) {
        state.SkipWithError("the board did not start");
        return;
    }
    std::vector<double> times;
    std::mutex timesLock;
    std::atomic<int> failures = 0;
    std::map<std::string, int> refusals;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        for (int client = 0; client < CLIENTS; ++client) {
            clients.emplace_back([&, client] {
                httplib::Client connection(server.url);
                connection.set_read_timeout(60);
                for (int run = 0; run <= OWN_RUNS; ++run) {
                    const std::string& body =
                        run == OWN_RUNS ? runs.back() : runs[client * OWN_RUNS + run];
                    auto sent = std::chrono::steady_clock::now();
                    auto answer = connection.Post("/api/runs", body, "application/octet-stream");
                    double ms = std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - sent)
                                    .count();
                    std::lock_guard<std::mutex> held(timesLock);
                    if (!answer || (answer->status != 201 && answer->status != 200)) {
                        ++failures;
                        // What went wrong, told once per kind.
                        const std::string why =
                            answer ? std::to_string(answer->status) + " " + answer->body
                                   : "no answer: " + httplib::to_string(answer.error());
                        if (refusals[why]++ == 0) {
                            std::fprintf(stderr, "board_bench: a run sent: %s (after %.0f ms)\n",
                                         why.c_str(), ms);
                        }
                    }
                    times.push_back(ms);
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
    }
    std::sort(times.begin(), times.end());
    BoardStore store;
    openStore(store, url, folder, error);
    // Filled in field by field: GCC 12 takes the strings of a braced temporary for unset.
    RunToKeep probeRun;
    probeRun.mapSha256 = sha256Hex(map);
    probeRun.runSha256 = "probe";
    probeRun.entry = {"P", 1, -1000000, false};
    RunKept probe = keepRun(store, probeRun);
    closeStore(store);
    state.counters["p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["failures"] = failures.load();
    // Every run once, the shared one once, and the probe: nothing lost, nothing doubled.
    state.counters["runs_kept"] = static_cast<double>(probe.total - 1);
    state.counters["runs_sent_distinct"] = CLIENTS * OWN_RUNS + 1;
    if (failures > 0) {
        std::fprintf(stderr, "board_bench: the board's log:\n%s\n",
                     test::boardServerLog(server).c_str());
    }
    test::stopBoardServer(server);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FiftyClientsSending)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace glyphcave

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    glyphcave::test::stopPostgres(glyphcave::cluster());
    return 0;
}
