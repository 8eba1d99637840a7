// The board's database on each backend: the game's order of the board, runs kept once, names
// kept byte for byte whatever they hold, many requests at once.
#include <atomic>
#include <filesystem>
#include <thread>

#include "board/board_fixture.h"
#include "board/board_hash.h"
#include "board/board_store.h"

namespace glyphcave::test {
namespace {

class BoardStoreTest : public BackendTest {
protected:
    BoardStore store;
    std::string folder;
    const std::string map = sha256Hex("map");

    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::string name =
            (std::filesystem::temp_directory_path() / "glyphcave-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
        std::string error;
        ASSERT_TRUE(openStore(store, databaseUrl, folder, error)) << error;
        ASSERT_TRUE(keepMap(store, map, "map").ok);
    }
    void TearDown() override {
        closeStore(store);
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    RunKept keep(const std::string& replay, const std::string& name, int32_t score,
                 const std::string& onMap = "") {
        return keepRun(
            store,
            {onMap.empty() ? map : onMap, sha256Hex(replay), {name, 7, score, false}, replay});
    }
};

TEST_P(BoardStoreTest, RanksByScoreAndAnEqualScoreBelowTheOneKeptEarlier) {
    struct Sent {
        const char* name;
        int32_t score;
        int64_t rank;
    };
    const Sent sent[] = {{"ANN", 500, 1}, {"BOB", 900, 1}, {"CID", 900, 2}, {"DOT", 100, 4},
                         {"EVE", 700, 3}, {"FAY", -20, 6}, {"GUS", 901, 1}, {"HAL", 0, 7}};
    int64_t total = 0;
    for (const Sent& run : sent) {
        RunKept kept = keep(std::string("replay of ") + run.name, run.name, run.score);
        ASSERT_TRUE(kept.ok) << kept.error;
        EXPECT_TRUE(kept.added) << run.name;
        EXPECT_EQ(kept.rank, run.rank) << run.name;
        EXPECT_EQ(kept.total, ++total) << run.name;
    }
    BoardRead board = readBoard(store, map, 100);
    ASSERT_TRUE(board.ok) << board.error;
    std::vector<std::string> order;
    for (const BoardEntry& entry : board.entries) {
        order.push_back(entry.name + " " + std::to_string(entry.score));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"GUS 901", "BOB 900", "CID 900", "EVE 700",
                                               "ANN 500", "DOT 100", "HAL 0", "FAY -20"}));
    EXPECT_EQ(readBoard(store, map, 3).entries.size(), 3u);
    EXPECT_EQ(readBoard(store, map, 3).entries[2].name, "CID");
}

TEST_P(BoardStoreTest, TheSameRunTwiceIsKeptOnceAndAnsweredAsKept) {
    ASSERT_TRUE(keep("first", "ANN", 300).added);
    ASSERT_TRUE(keep("better", "BOB", 400).added);
    RunKept again = keep("first", "ANN", 300);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.rank, 2);
    EXPECT_EQ(again.total, 2);
    EXPECT_EQ(again.entry.name, "ANN");
    EXPECT_EQ(readBoard(store, map, 10).entries.size(), 2u);
}

TEST_P(BoardStoreTest, NamesAreKeptByteForByteSqlAndGlyphsAlike) {
    const std::string names[] = {
        "x'); DROP TABLE runs; --",
        "Robert'); DELETE FROM maps WHERE ('1'='1",
        "\\' OR 1=1; SELECT * FROM runs --",
        std::string("\x80\x9b\xe1\xfe\xff ", 6),
        std::string(4096, 'Z'),
        "",
    };
    int32_t score = 100;
    for (const std::string& name : names) {
        ASSERT_TRUE(keep("run by " + name, name, score--).ok);
    }
    BoardRead board = readBoard(store, map, 10);
    ASSERT_TRUE(board.ok) << board.error;
    ASSERT_EQ(board.entries.size(), std::size(names));
    for (size_t at = 0; at < std::size(names); ++at) {
        EXPECT_EQ(board.entries[at].name, names[at]);
    }
    EXPECT_TRUE(findMap(store, map).found);
}

TEST_P(BoardStoreTest, EachMapHasABoardOfItsOwn) {
    const std::string other = sha256Hex("other map");
    ASSERT_TRUE(keepMap(store, other, "other map").added);
    EXPECT_FALSE(keepMap(store, other, "other map").added);
    ASSERT_TRUE(keep("a", "ANN", 10).ok);
    RunKept onOther = keep("b", "BOB", 5, other);
    EXPECT_EQ(onOther.rank, 1);
    EXPECT_EQ(onOther.total, 1);
    EXPECT_EQ(readBoard(store, other, 10).entries.size(), 1u);
    EXPECT_EQ(findMap(store, other).bytes, "other map");
    BoardRead unknown = readBoard(store, sha256Hex("nothing"), 10);
    EXPECT_TRUE(unknown.ok);
    EXPECT_FALSE(unknown.mapKnown);
    EXPECT_FALSE(findMap(store, sha256Hex("nothing")).found);
}

TEST_P(BoardStoreTest, FiftyClientsAtOnceLoseNothingAndDoubleNothing) {
    constexpr int CLIENTS = 50;
    constexpr int RUNS_EACH = 4;
    std::vector<std::thread> clients;
    std::atomic<int> added = 0;
    std::atomic<int> failed = 0;
    for (int client = 0; client < CLIENTS; ++client) {
        clients.emplace_back([&, client] {
            for (int run = 0; run < RUNS_EACH; ++run) {
                // Every client sends its own runs and one run that all of them send.
                std::string replay =
                    run == 0 ? "shared"
                             : "run " + std::to_string(client) + "." + std::to_string(run);
                RunKept kept = keep(replay, "C" + std::to_string(client), client * 10 + run);
                failed += kept.ok ? 0 : 1;
                added += kept.added ? 1 : 0;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(added, CLIENTS * (RUNS_EACH - 1) + 1);
    EXPECT_EQ(readBoard(store, map, 100).entries.size(), 100u);
    EXPECT_EQ(keep("shared", "X", 0).total, CLIENTS * (RUNS_EACH - 1) + 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardStoreTest, BOARD_BACKENDS);

}  // namespace
}  // namespace glyphcave::test
