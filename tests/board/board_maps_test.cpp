// The board server over HTTP: maps, boards, refusals, limits, browser access.
#include <sys/stat.h>

#include <filesystem>

#include "board/board_fixture.h"
#include "board/board_hash.h"
#include "board/run_check.h"

namespace glyphcave::test {
namespace {

using BoardMapsTest = BoardServerTest;

std::string boardPath(const std::string& sha256) {
    return "/api/boards/" + sha256;
}
std::string emptyBoard(const std::string& sha256) {
    return "{\"map\": \"" + sha256 + "\", \"entries\": []}";
}

TEST_P(BoardMapsTest, TheGamesMapsAreThereFromTheStartAndANewMapIsKeptOnce) {
    startBoard();
    for (const char* shipped : {"data/default.map", "maps/arena.map", "maps/tutorial.map"}) {
        const std::string sha = sha256Hex(projectFile(shipped));
        auto board = get(boardPath(sha));
        ASSERT_TRUE(board) << shipped;
        EXPECT_EQ(board->status, 200) << shipped;
        EXPECT_EQ(board->body, emptyBoard(sha)) << shipped;
        EXPECT_EQ(post("/api/maps", projectFile(shipped))->status, 200) << shipped;
    }

    std::string edited = projectFile("data/default.map");
    edited[5000] = static_cast<char>(edited[5000] ^ 1);
    const std::string sha = sha256Hex(edited);
    EXPECT_EQ(get(boardPath(sha))->status, 404);
    auto first = post("/api/maps", edited);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 201);
    EXPECT_EQ(first->body, "{\"sha256\": \"" + sha + "\"}");
    EXPECT_EQ(first->get_header_value("Content-Type"), "application/json");
    auto again = post("/api/maps", edited);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(again->body, first->body);
    EXPECT_EQ(get(boardPath(sha))->body, emptyBoard(sha));
}

TEST_P(BoardMapsTest, KeptMapsOutliveTheServer) {
    if (!databaseUrl.empty()) {
        GTEST_SKIP() << "the SQLite file's own test";
    }
    startBoard();
    std::string map(1000, '\x10');
    ASSERT_EQ(post("/api/maps", map)->status, 201);
    const std::string data = server.folder + "/data";
    // The server's data folder holds the board's own files and nothing else.
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().rfind("board.sqlite", 0), 0u) << entry.path();
    }
    std::string keep = server.folder + "-kept";
    std::filesystem::rename(data, keep);
    stopBoardServer(server);
    startBoard({"--data", keep});
    // A short map file is named as the game loads it, padded with zeros.
    std::string padded = map;
    padded.resize(93440, '\0');
    EXPECT_EQ(mapKeyOf(map), sha256Hex(padded));
    EXPECT_EQ(get(boardPath(sha256Hex(padded)))->status, 200);
    std::filesystem::remove_all(keep);
}

struct Refusal {
    const char* what;
    const char* method;
    std::string path;
    std::string body;
    int status;
};

TEST_P(BoardMapsTest, RefusesWhatIsNoMapNoBoardOrTooLargeInWordsAndKeepsNothing) {
    startBoard();
    const std::string known = sha256Hex(projectFile("data/default.map"));
    const std::string tooLong(93441, 'x');
    const Refusal refusals[] = {
        {"an empty map", "POST", "/api/maps", "", 400},
        {"a map a byte too long", "POST", "/api/maps", tooLong, 400},
        {"a body over the cap", "POST", "/api/maps", std::string(300000, 'x'), 413},
        {"a board of an unknown map", "GET", boardPath(std::string(64, 'a')), "", 404},
        {"a SHA-256 in capitals", "GET", boardPath(sha256Hex("x").replace(0, 1, "A")), "", 400},
        {"a short SHA-256", "GET", boardPath(known.substr(1)), "", 400},
        {"SQL for a SHA-256", "GET", boardPath("'%20OR%201=1--"), "", 400},
        {"a limit of words", "GET", boardPath(known) + "?limit=ten", "", 400},
        {"a limit of 0", "GET", boardPath(known) + "?limit=0", "", 400},
        {"a negative limit", "GET", boardPath(known) + "?limit=-5", "", 400},
        {"an address of nothing", "GET", "/api/nothing", "", 404},
        {"a run that is garbage", "POST", "/api/runs", "garbage\x01\x02", 400},
        {"a run over the cap", "POST", "/api/runs", std::string(300000, 'r'), 413},
    };
    for (const Refusal& refusal : refusals) {
        auto answer = std::string(refusal.method) == "GET" ? get(refusal.path)
                                                           : post(refusal.path, refusal.body);
        ASSERT_TRUE(answer) << refusal.what;
        EXPECT_EQ(answer->status, refusal.status) << refusal.what;
        EXPECT_EQ(answer->body.rfind("{\"error\": \"", 0), 0u) << refusal.what << answer->body;
        EXPECT_GT(answer->body.size(), 20u) << refusal.what;
    }
    EXPECT_EQ(get(boardPath(sha256Hex(tooLong)))->status, 404);
    EXPECT_EQ(get(boardPath(sha256Hex(std::string(300000, 'x'))))->status, 404);
    // A limit beyond the most is the most, not a refusal.
    EXPECT_EQ(get(boardPath(known) + "?limit=100000000000000000000")->status, 200);
    EXPECT_EQ(get(boardPath(known) + "?limit=101")->status, 200);
}

TEST_P(BoardMapsTest, CompressedBodiesAreRefusedBeforeTheyAreInflated) {
    startBoard();
    httplib::Client client(server.url);
    httplib::Headers headers = {{"Content-Encoding", "gzip"}};
    auto answer =
        client.Post("/api/maps", headers, std::string(100, 'x'), "application/octet-stream");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 415);
}

TEST_P(BoardMapsTest, BrowsersAreLetInOnlyFromTheOriginsGiven) {
    startBoard({"--origin", "http://page.example:8000"});
    const std::string path = boardPath(sha256Hex(projectFile("data/default.map")));
    auto allowed = get(path, {{"Origin", "http://page.example:8000"}});
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "http://page.example:8000");
    auto other = get(path, {{"Origin", "http://elsewhere.example"}});
    EXPECT_EQ(other->status, 200);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));

    httplib::Client client(server.url);
    auto preflight = client.Options("/api/runs", {{"Origin", "http://page.example:8000"},
                                                  {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"),
              "http://page.example:8000");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"),
              std::string::npos);
    auto refused = client.Options("/api/runs", {{"Origin", "http://elsewhere.example"}});
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Methods"));
}

TEST_P(BoardMapsTest, AnAddressOverItsRequestsAMinuteWaitsAndTheServerStopsCleanly) {
    startBoard({"--rate", "4"});
    const std::string path = boardPath(sha256Hex(projectFile("data/default.map")));
    // Four in this minute, or up to eight when the minute turned meanwhile.
    int served = 0;
    int status = 0;
    httplib::Headers headers;
    std::string body;
    for (int request = 0; request < 12 && status != 429; ++request) {
        auto answer = get(path);
        ASSERT_TRUE(answer);
        status = answer->status;
        served += status == 200 ? 1 : 0;
        headers = answer->headers;
        body = answer->body;
    }
    EXPECT_GE(served, 4);
    EXPECT_LE(served, 8);
    EXPECT_EQ(status, 429);
    EXPECT_EQ(headers.count("Retry-After"), 1u);
    EXPECT_EQ(body.rfind("{\"error\": ", 0), 0u);
    EXPECT_EQ(stopBoardServer(server), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardMapsTest, BOARD_BACKENDS);

}  // namespace
}  // namespace glyphcave::test
