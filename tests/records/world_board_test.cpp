// Taking part in a world board: no address no traffic, the question after a game, the board's
// answers in one line, games kept to send later, and a board shown in the game's glyphs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "records/board_answer.h"
#include "records/world_board.h"
#include "shell/colours.h"
#include "support/game_folder_fixture.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::readFile;
using test::rowText;
using test::writeFile;

constexpr const char* BOARD = "http://127.0.0.1:8100";
const WorldEntry ANN = {"ANN", 7, 612, false};

struct WorldBoardTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        setColor(WHITE, BLACK);
        setPages(1, 0);
    }
    void TearDown() override { work.leave(); }

    // The row's text from column 1 as long as `text`, and blanks after it.
    static void expectRow(const uint32_t* pixels, int row, const std::string& text) {
        EXPECT_EQ(rowText(pixels, row, 1, static_cast<int>(text.size())), text);
        EXPECT_EQ(rowText(pixels, row, static_cast<int>(text.size()) + 1, 100),
                  std::string(100 - text.size(), ' '));
    }

    // The player answers `key` to the question, then lets the answer's line stand.
    void answer(char key) {
        headless::queueKeyStroke(key == 'y' ? KEY_Y : KEY_N, key, clockSeconds() + 0.2);
    }
    std::vector<std::string> requestsMade() {
        std::vector<std::string> made;
        for (const headless::BoardRequest& request : headless::boardRequests()) {
            made.push_back(request.method + " " + request.address + request.path);
        }
        return made;
    }
};

TEST_F(WorldBoardTest, TheAddressComesFromThePageOrTheSettingsFirstLine) {
    struct Case {
        const char* setting;
        const char* address;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8100\r\nmore", "http://127.0.0.1:8100"},
        {"  https://board.example/  \n", "https://board.example"},
        {"https://board.example:8443//", "https://board.example:8443"},
        {"ftp://board.example", ""},
        {"board.example", ""},
        {"http://board example", ""},
        {"", ""},
    };
    EXPECT_EQ(worldBoardAddress(), "");
    for (const Case& test : cases) {
        writeFile(WORLD_BOARD_SETTING_PATH, test.setting);
        EXPECT_EQ(worldBoardAddress(), test.address) << test.setting;
    }
    headless::setPageBoardAddress("https://page.example");
    EXPECT_EQ(worldBoardAddress(), "https://page.example");
}

TEST_F(WorldBoardTest, WithoutAnAddressNothingIsAskedAndNothingSent) {
    headless::queueKeyStroke(KEY_Y, 'y', 0.2);
    const int pending = headless::pendingEvents();
    offerRunToWorldBoard(37, "replay", "map", ANN);
    EXPECT_TRUE(headless::boardRequests().empty());
    EXPECT_EQ(rowText(page(0), 37), std::string(100, ' '));
    EXPECT_EQ(headless::pendingEvents(), pending);  // the keys are left for what comes next
}

TEST_F(WorldBoardTest, NoSendsNothing) {
    writeFile(WORLD_BOARD_SETTING_PATH, BOARD);
    answer('n');
    offerRunToWorldBoard(37, "replay", "map", ANN);
    expectRow(page(0), 37, SEND_QUESTION);
    EXPECT_TRUE(headless::boardRequests().empty());
    EXPECT_FALSE(std::filesystem::exists(UNSENT_RUNS_FOLDER));
}

TEST_F(WorldBoardTest, YesSendsTheReplayAndTellsTheRankInOneLine) {
    writeFile(WORLD_BOARD_SETTING_PATH, BOARD);
    headless::queueBoardReply(201,
                              "{\"name\": \"ANN\", \"level\": 7, \"score\": 612, "
                              "\"finished\": false, \"rank\": 12, \"total\": 480}");
    // The end picture above the last row stays where it is.
    setPages(0, 0);
    locate(1, 1);
    printText("PICTURE", END_NONE);
    setPages(1, 0);
    answer('y');
    offerRunToWorldBoard(37, "the replay", "map", ANN);
    EXPECT_EQ(rowText(page(0), 1, 1, 7), "PICTURE");
    ASSERT_EQ(requestsMade(), (std::vector<std::string>{"POST http://127.0.0.1:8100/api/runs"}));
    EXPECT_EQ(headless::boardRequests()[0].body, "the replay");
    expectRow(page(0), 37, "RANK 12 OF 480 ON THE WORLD BOARD");
    EXPECT_EQ(readFile(SENT_RUNS_PATH), "612,7,0,ANN\n");
}

TEST_F(WorldBoardTest, AMapTheBoardLacksIsSentAndTheGameAgain) {
    writeFile(WORLD_BOARD_SETTING_PATH, BOARD);
    headless::queueBoardReply(404, "{\"error\": \"this board does not hold the map\"}");
    headless::queueBoardReply(201, "{\"sha256\": \"ab\"}");
    headless::queueBoardReply(201, "{\"rank\": 1, \"total\": 1}");
    answer('y');
    offerRunToWorldBoard(37, "replay", "the map", ANN);
    EXPECT_EQ(requestsMade(), (std::vector<std::string>{"POST http://127.0.0.1:8100/api/runs",
                                                        "POST http://127.0.0.1:8100/api/maps",
                                                        "POST http://127.0.0.1:8100/api/runs"}));
    EXPECT_EQ(headless::boardRequests()[1].body, "the map");
    expectRow(page(0), 37, "RANK 1 OF 1 ON THE WORLD BOARD");
}

TEST_F(WorldBoardTest, ARefusalIsSaidInTheBoardsWordsAndNotKept) {
    writeFile(WORLD_BOARD_SETTING_PATH, BOARD);
    headless::queueBoardReply(422, "{\"error\": \"the run does not play to the end it claims\"}");
    answer('y');
    offerRunToWorldBoard(37, "replay", "", ANN);
    expectRow(page(0), 37,
              "THE WORLD BOARD REFUSED IT: THE RUN DOES NOT PLAY TO THE END IT CLAIMS");
    EXPECT_TRUE(unsentRunPaths().empty());
    EXPECT_FALSE(std::filesystem::exists(SENT_RUNS_PATH));
}

TEST_F(WorldBoardTest, AGameTheBoardCouldNotTakeIsKeptAndSentFirstNextTime) {
    writeFile(WORLD_BOARD_SETTING_PATH, BOARD);
    struct Unreached {
        int status;
        const char* body;
    };
    // No answer, a board in trouble, a proxy's page, too many requests.
    const Unreached unreached[] = {{0, ""},
                                   {503, "{\"error\": \"the board's database is not answering\"}"},
                                   {502, "<html>Bad Gateway</html>"},
                                   {429, "{\"error\": \"too many requests\"}"}};
    for (const Unreached& reply : unreached) {
        headless::queueBoardReply(reply.status, reply.body);
        answer('y');
        offerRunToWorldBoard(37, "game " + std::to_string(reply.status), "", ANN);
        expectRow(page(0), 37,
                  "THE WORLD BOARD COULD NOT BE REACHED; THE GAME IS KEPT TO SEND LATER");
        headless::advanceClock(5);
    }
    // Each later try met the earlier games first and went no further.
    ASSERT_EQ(unsentRunPaths().size(), 4u);
    // The earlier games go first, oldest first, then this one; each is gone once taken.
    for (int reply = 0; reply < 4; ++reply) {
        headless::queueBoardReply(201, "{\"rank\": 3, \"total\": 9}");
    }
    headless::queueBoardReply(201, "{\"rank\": 1, \"total\": 10}");
    answer('y');
    const size_t before = headless::boardRequests().size();
    offerRunToWorldBoard(37, "this game", "", ANN);
    std::vector<std::string> bodies;
    for (size_t at = before; at < headless::boardRequests().size(); ++at) {
        bodies.push_back(headless::boardRequests()[at].body);
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"game 0", "game 503", "game 502", "game 429",
                                                "this game"}));
    EXPECT_TRUE(unsentRunPaths().empty());
    expectRow(page(0), 37, "RANK 1 OF 10 ON THE WORLD BOARD");
}

TEST_F(WorldBoardTest, UnsentGamesAreKeptInTheOrderTheyCame) {
    for (const char* replay : {"one", "two", "three"}) {
        ASSERT_TRUE(keepUnsentRun(replay));
    }
    std::vector<std::string> paths = unsentRunPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(readFile(paths[0]), "one");
    EXPECT_EQ(readFile(paths[2]), "three");
    std::filesystem::remove(paths[0]);
    ASSERT_TRUE(keepUnsentRun("four"));
    EXPECT_EQ(readFile(unsentRunPaths().back()), "four");
}

TEST_F(WorldBoardTest, TheBoardIsShownBestFirstWithThePlayersOwnMarked) {
    std::filesystem::create_directory("replays");
    writeFile(SENT_RUNS_PATH, "900,91,1,BOB\n612,7,0,ANN\n");
    headless::queueBoardReply(
        200,
        "{\"map\": \"ab\", \"entries\": [{\"name\": \"BOB\", \"level\": 91, \"score\": 900, "
        "\"finished\": true}, {\"name\": \"\u00c7EL\", \"level\": 12, \"score\": 700, "
        "\"finished\": false}, {\"name\": \"ANN\", \"level\": 7, \"score\": 612, "
        "\"finished\": false}]}");
    headless::queueKeyStroke(KEY_SPACE, ' ', 1.0);
    showWorldBoard(BOARD, "ab", "data/default.map");
    EXPECT_EQ(requestsMade(),
              (std::vector<std::string>{"GET http://127.0.0.1:8100/api/boards/ab?limit=10"}));
    const uint32_t* shown = headless::shownPicture();
    EXPECT_EQ(rowText(shown, 2, 40, 60), "_____WORLD BOARD_____");
    EXPECT_EQ(rowText(shown, 3, 40, 55), "data/default.map");
    EXPECT_EQ(rowText(shown, 6, 20, 29), "  1. ► BOB");
    EXPECT_EQ(rowText(shown, 6, 68, 75), "Finished");
    EXPECT_EQ(rowText(shown, 6, 88, 97), "Score: 900");
    EXPECT_EQ(rowText(shown, 8, 20, 29), "  2.   ÇEL");
    EXPECT_EQ(rowText(shown, 8, 68, 83), "died on level 12");
    EXPECT_EQ(rowText(shown, 10, 20, 29), "  3. ► ANN");
    EXPECT_TRUE(test::cellShows(shown, 10, 27, 'A', WHITE, BLACK));
    EXPECT_TRUE(test::cellShows(shown, 8, 28, 'E', BLUE, BLACK));
}

TEST_F(WorldBoardTest, ABoardThatCannotBeShownSaysWhy) {
    struct Case {
        int status;
        const char* body;
        const char* said;
    };
    const Case cases[] = {
        {200, "{\"map\": \"ab\", \"entries\": []}", "NOBODY HAS SENT A GAME OF THIS MAP YET"},
        {404, "{\"error\": \"no such map\"}", "THE WORLD BOARD DOES NOT HOLD THIS MAP YET"},
        {0, "", "THE WORLD BOARD COULD NOT BE REACHED"},
        {200, "{\"map\": \"ab\", \"entries\": [{\"name\": \"X\"",
         "THE WORLD BOARD COULD NOT BE REACHED"},
    };
    for (const Case& test : cases) {
        headless::queueBoardReply(test.status, test.body);
        headless::queueKeyStroke(KEY_SPACE, ' ', clockSeconds() + 0.5);
        showWorldBoard(BOARD, "ab", "maps/arena.map");
        std::string said = test.said;
        EXPECT_EQ(rowText(headless::shownPicture(), 5, 1, static_cast<int>(said.size())), said);
    }
}

TEST(BoardAnswer, ReadsTheBoardsAnswersAndGivesUpOnAnythingElse) {
    RunAnswer answer;
    EXPECT_TRUE(
        readRunAnswer("{\"name\": \"A\", \"level\": 3, \"score\": 10, \"finished\": false,"
                      " \"rank\": 12, \"total\": 480}",
                      answer));
    EXPECT_EQ(answer.rank, 12);
    EXPECT_EQ(answer.total, 480);
    EXPECT_TRUE(readRunAnswer(" {\"error\" : \"a \\\"quoted\\\" word\\u00e9\"} ", answer));
    EXPECT_EQ(answer.error, "a \"quoted\" word\x82");
    for (const char* wrong :
         {"", "<html>", "{", "{\"rank\": }", "{\"rank\": 1", "[1]", "{\"error\": \"cut",
          "{\"other\": 1}", "{\"error\": \"\\u12\"}",
          "{\"a\": [[[[[[[[[[[[1]]]]]]]]]]]], \"rank\": 1}", "{\"rank\": 1e999}",
          "{\"rank\": -1e300}", "{\"rank\": 1.2.3}",
          // Whole numbers only, a rank within the runs held.
          "{\"rank\": 1.5, \"total\": 2}", "{\"rank\": 1e0, \"total\": 2}",
          "{\"rank\": 0, \"total\": 2}", "{\"rank\": 3, \"total\": 2}", "{\"rank\": 1}",
          "{\"rank\": 1, \"total\": 9007199254740993}", "{\"rank\": -, \"total\": 2}"}) {
        EXPECT_FALSE(readRunAnswer(wrong, answer)) << wrong;
    }
    // Another member's number may be of any form.
    EXPECT_TRUE(readRunAnswer("{\"seconds\": -1.5e-3, \"rank\": 2, \"total\": 2}", answer));
    EXPECT_EQ(answer.rank, 2);
    std::vector<WorldEntry> entries;
    EXPECT_TRUE(
        readWorldEntries("{\"map\": \"x\", \"entries\": [{\"name\": \"\u2588\u263a\", "
                         "\"level\": 91, \"score\": -4, \"finished\": true, \"x\": [1]},"
                         " {\"name\": \"B\", \"level\": 2, \"score\": 5, \"finished\":"
                         " false}]}",
                         entries, 10));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "\xdb\x01");
    EXPECT_EQ(entries[0].score, -4);
    EXPECT_TRUE(entries[0].finished);
    EXPECT_EQ(entries[1].level, 2);
    EXPECT_TRUE(
        readWorldEntries("{\"entries\": [{\"name\": \"\u4e00\", \"level\": 1, "
                         "\"score\": 1, \"finished\": false}]}",
                         entries, 10));
    EXPECT_EQ(entries[0].name, "?");
    EXPECT_TRUE(
        readWorldEntries("{\"entries\": [{\"name\": \"A\", \"level\": 1, \"score\": 1, "
                         "\"finished\": false}, {\"name\": \"B\", \"level\": 1, "
                         "\"score\": 1, \"finished\": false}]}",
                         entries, 1));
    EXPECT_EQ(entries.size(), 1u);
    for (const char* wrong :
         {"{\"map\": \"x\"}", "{\"entries\": [{\"name\": \"A\"}]}", "{\"entries\": [1]}",
          "{\"entries\": [{\"name\": \"A\", \"level\": 1,"
          " \"score\": 1, \"finished\": false}",
          // One field twice stands in for no other: no level here.
          "{\"entries\": [{\"name\": \"A\", \"score\": 1, \"score\": 2, \"finished\": false}]}"}) {
        EXPECT_FALSE(readWorldEntries(wrong, entries, 10)) << wrong;
    }
    // A level of the game's (1 to 91) and a score a game can hold, as whole numbers.
    const std::vector<std::pair<std::string, std::string>> outOfRange = {
        {"0", "1"},          {"92", "1"},          {"-1", "1"},  {"2.0", "1"},
        {"1", "2147483648"}, {"1", "-2147483649"}, {"1", "1e3"}, {"1", "99999999999999999999"},
        {"1e15", "1"}};
    for (const auto& [level, score] : outOfRange) {
        EXPECT_FALSE(readWorldEntries("{\"entries\": [{\"name\": \"A\", \"level\": " + level +
                                          ", \"score\": " + score + ", \"finished\": false}]}",
                                      entries, 10))
            << level << " " << score;
    }
    EXPECT_TRUE(
        readWorldEntries("{\"entries\": [{\"name\": \"A\", \"level\": 1, "
                         "\"score\": -2147483648, \"finished\": false}]}",
                         entries, 10));
    EXPECT_EQ(entries[0].score, INT32_MIN);
}

}  // namespace
}  // namespace glyphcave
