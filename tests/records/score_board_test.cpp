#include "records/score_board.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "play/game_state.h"
#include "shell/file_access.h"
#include "shell/file_faults.h"
#include "support/game_folder_fixture.h"
#include "support/not_under_node.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::readFile;
using test::writeFile;

const std::string EMPTY_LINE = "0,\"\",0,0\r\n";

struct ScoreBoardTest : test::GameFolderTest {
    void TearDown() override {
        clearFileFaults();
        GameFolderTest::TearDown();
    }

    static void setBoard(std::vector<ScoreEntry> entries) {
        for (int k = 0; k < SCORE_ENTRIES; ++k) {
            scoreBoard.entries[k] = entries[k];
        }
    }
    // Whether another game could take the board's lock this moment: a result recorded lets go
    // of it, or the next game to end would wait for it.
    static bool boardLockIsFree() {
        const int folder = open("data", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = folder >= 0 && flock(folder, LOCK_EX | LOCK_NB) == 0;
        if (folder >= 0) {
            close(folder);
        }
        return free;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> all;
        for (const ScoreEntry& entry : scoreBoard.entries) {
            all.push_back(entry.name);
        }
        return all;
    }
};

void expectEntry(const ScoreEntry& entry, int32_t score, const std::string& name, int finished,
                 int level) {
    EXPECT_EQ(entry.score, score);
    EXPECT_EQ(entry.name, name);
    EXPECT_EQ(entry.finished, finished);
    EXPECT_EQ(entry.level, level);
}

TEST_F(ScoreBoardTest, RankingPutsAResultBelowEqualScores) {
    struct Case {
        int32_t score;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {50, {"A", "B", "C"}},  {100, {"A", "B", "C"}}, {101, {"A", "B", "N"}},
        {500, {"A", "B", "N"}}, {501, {"A", "N", "B"}}, {900, {"A", "N", "B"}},
        {901, {"N", "A", "B"}}, {-7, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        setBoard({{900, "A", 1, 91}, {500, "B", 0, 6}, {100, "C", 0, 2}});
        rankResult(c.score, "N", 4);
        EXPECT_EQ(names(), c.names);
    }
    // A copy moves all four fields; a finished game is stored with finished 1 and level 91.
    setBoard({{900, "A", 1, 91}, {500, "B", 0, 6}, {100, "C", 0, 2}});
    rankResult(1000, "N", FINAL_LEVEL);
    expectEntry(scoreBoard.entries[0], 1000, "N", 1, 91);
    expectEntry(scoreBoard.entries[1], 900, "A", 1, 91);
    expectEntry(scoreBoard.entries[2], 500, "B", 0, 6);
}

TEST_F(ScoreBoardTest, RankingComparesSignedScores) {
    rankResult(0, "zero", 3);  // equal to the empty board's scores
    EXPECT_EQ(names(), (std::vector<std::string>{"", "", ""}));
    setBoard({{-10, "A", 0, 1}, {-20, "B", 0, 1}, {-30, "C", 0, 1}});
    rankResult(-25, "N", 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "N"}));
}

TEST_F(ScoreBoardTest, WritesExactlyThreeLines) {
    writeScoreBoard();
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), EMPTY_LINE + EMPTY_LINE + EMPTY_LINE);

    setBoard({{612, "ANN", 0, 7}, {-5, "Smith, John", 1, 91}, {INT32_MIN, "", 0, 255}});
    writeScoreBoard();
    EXPECT_EQ(readFile(SCORE_BOARD_PATH),
              "612,\"ANN\",0,7\r\n-5,\"Smith, John\",1,91\r\n-2147483648,\"\",0,255\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(test::listFiles(), "data\ndata/score.brd\nmaps\n");

    resetScoreBoardForTest();
    readScoreBoard();
    expectEntry(scoreBoard.entries[0], 612, "ANN", 0, 7);
    expectEntry(scoreBoard.entries[1], -5, "Smith, John", 1, 91);
    expectEntry(scoreBoard.entries[2], INT32_MIN, "", 0, 255);
}

TEST_F(ScoreBoardTest, ReadsFilesAsTheyCome) {
    const std::string bigName(100000, 'n');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ScoreEntry> entries;
    };
    const std::vector<Case> cases = {
        {"CR LF lines",
         "500,\"ANN\",0,7\r\n600,\"BOB\",1,91\r\n-3,\"\",0,2\r\n",
         {{500, "ANN", 0, 7}, {600, "BOB", 1, 91}, {-3, "", 0, 2}}},
        {"LF lines",
         "500,\"ANN\",0,7\n600,\"BOB\",1,91\n",
         {{500, "ANN", 0, 7}, {600, "BOB", 1, 91}, {0, "", 0, 0}}},
        {"one line",
         "500,\"ANN\",0,7,600,\"BOB\",1,91",
         {{500, "ANN", 0, 7}, {600, "BOB", 1, 91}, {0, "", 0, 0}}},
        {"fewer than twelve fields", "500,\"ANN\"", {{500, "ANN", 0, 0}, {}, {}}},
        {"byte 26 ends the data",
         "500,\"ANN\",0,7\r\n\x1a"
         "600,\"BOB\",1,91\r\n",
         {{500, "ANN", 0, 7}, {}, {}}},
        {"low 32 and 8 bits",
         "4294967297,\"A\",-1,257\n&HFFFFFFFF,\"B\",&H101,2.5\n",
         {{1, "A", 255, 1}, {-1, "B", 1, 2}, {}}},
        {"a huge name keeps the fields in step",
         "1,\"" + bigName + "\",0,5\n2,\"B\",0,6\n",
         {{1, bigName.substr(0, 4096), 0, 5}, {2, "B", 0, 6}, {}}},
        {"an unquoted quote is kept as read", "1,AB\"C,0,5\n", {{1, "AB\"C", 0, 5}, {}, {}}},
        {"an empty file", "", {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({{9, "old", 1, 9}, {9, "old", 1, 9}, {9, "old", 1, 9}});
        writeFile(SCORE_BOARD_PATH, c.bytes);
        readScoreBoard();
        for (int k = 0; k < SCORE_ENTRIES; ++k) {
            const ScoreEntry& want = c.entries[k];
            expectEntry(scoreBoard.entries[k], want.score, want.name, want.finished, want.level);
        }
    }
}

TEST_F(ScoreBoardTest, AMissingOrStrangeFileReadsAsAnEmptyBoard) {
    NOT_UNDER_NODE("a named pipe");
    setBoard({{9, "old", 1, 9}, {9, "old", 1, 9}, {9, "old", 1, 9}});
    readScoreBoard();
    for (const ScoreEntry& entry : scoreBoard.entries) {
        expectEntry(entry, 0, "", 0, 0);
    }
    std::filesystem::create_directory(SCORE_BOARD_PATH);
    setBoard({{9, "old", 1, 9}, {9, "old", 1, 9}, {9, "old", 1, 9}});
    readScoreBoard();
    expectEntry(scoreBoard.entries[0], 0, "", 0, 0);
    std::filesystem::remove(SCORE_BOARD_PATH);
    ASSERT_EQ(mkfifo(SCORE_BOARD_PATH, 0644), 0);  // nobody writes it: a blocking open would hang
    readScoreBoard();
    expectEntry(scoreBoard.entries[0], 0, "", 0, 0);
}

TEST_F(ScoreBoardTest, AFailedWriteKeepsTheOldFile) {
    setBoard({{612, "ANN", 0, 7}, {}, {}});

    // A folder in the file's place cannot be replaced, not even by root.
    std::filesystem::create_directories("data/score.brd/inside");
    writeScoreBoard();
    EXPECT_TRUE(std::filesystem::is_directory("data/score.brd/inside"));
    EXPECT_EQ(test::listFiles(), "data\ndata/score.brd\ndata/score.brd/inside\nmaps\n");
    std::filesystem::remove_all("data/score.brd");

    // No data folder: nothing is created.
    std::filesystem::remove("data");
    writeScoreBoard();
    EXPECT_EQ(test::listFiles(), "maps\n");
}

// The file has no escape for a double quote: one inside a name read from the file is kept until
// the name is written, and then written as an apostrophe, so the file reads back field for field.
TEST_F(ScoreBoardTest, AQuoteReadFromTheFileIsWrittenAsAnApostrophe) {
    writeFile(SCORE_BOARD_PATH, "9,AB\"C,0,5\r\n8,D,0,4\r\n");
    readScoreBoard();
    EXPECT_EQ(scoreBoard.entries[0].name, "AB\"C");
    writeScoreBoard();
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "9,\"AB'C\",0,5\r\n8,\"D\",0,4\r\n0,\"\",0,0\r\n");
    readScoreBoard();
    EXPECT_EQ(scoreBoard.entries[0].name, "AB'C");
    EXPECT_EQ(scoreBoard.entries[1].score, 8);
}

const std::string BOB_BOARD = "500,\"BOB\",0,3\r\n" + EMPTY_LINE + EMPTY_LINE;
const std::string CAT_BOARD = "700,\"CAT\",0,4\r\n500,\"BOB\",0,3\r\n" + EMPTY_LINE;
const std::string ALL_THREE = "700,\"CAT\",0,4\r\n612,\"ANN\",0,7\r\n500,\"BOB\",0,3\r\n";

// A game ends into the board as the file holds it then: another game's result that came in
// meanwhile stays. A file gone meanwhile leaves the board in memory to rank into, as for one
// game alone.
TEST_F(ScoreBoardTest, AResultIsRankedIntoTheBoardOnDiskNow) {
    writeFile(SCORE_BOARD_PATH, BOB_BOARD);
    readScoreBoard();
    writeFile(SCORE_BOARD_PATH, CAT_BOARD);  // another game ended
    recordResult(612, "ANN", 7);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), ALL_THREE);
    EXPECT_EQ(names(), (std::vector<std::string>{"CAT", "ANN", "BOB"}));
    EXPECT_TRUE(boardLockIsFree());

    std::filesystem::remove(SCORE_BOARD_PATH);
    recordResult(650, "DAN", 9);
    EXPECT_TRUE(boardLockIsFree());
    EXPECT_EQ(readFile(SCORE_BOARD_PATH),
              "700,\"CAT\",0,4\r\n650,\"DAN\",0,9\r\n612,\"ANN\",0,7\r\n");
    EXPECT_EQ(test::listFiles(), "data\ndata/score.brd\nmaps\n");
}

// Two games ending at once: the second waits for the first's lock, then reads what the first
// wrote. Here the test holds the lock, and a game in another process ends meanwhile.
TEST_F(ScoreBoardTest, TheBoardIsRewrittenUnderALock) {
    NOT_UNDER_NODE("a child process that waits for the lock");
    writeFile(SCORE_BOARD_PATH, BOB_BOARD);
    readScoreBoard();
    const int lock = lockFolderOf(SCORE_BOARD_PATH);
    ASSERT_GE(lock, 0);
    std::fflush(nullptr);
    const pid_t game = fork();
    if (game == 0) {
        recordResult(612, "ANN", 7);
        _exit(0);
    }
    ASSERT_GT(game, 0);
    usleep(300000);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), BOB_BOARD) << "the other game did not wait";
    writeFile(SCORE_BOARD_PATH, CAT_BOARD);
    unlockFolder(lock);
    int status = -1;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), ALL_THREE);
}

// A board that fails while it is read is kept: the game plays on with an empty board, and the
// end of a game, still failing to read it, does not write over it; the result stays in memory.
TEST_F(ScoreBoardTest, ABoardThatFailsWhileItIsReadIsNeverWrittenOver) {
    writeFile(SCORE_BOARD_PATH, BOB_BOARD);
    setBoard({{9, "old", 1, 9}, {9, "old", 1, 9}, {9, "old", 1, 9}});
    armFileFault(FileCall::READ, 1, FaultKind::FAIL);
    readScoreBoard();
    EXPECT_EQ(names(), (std::vector<std::string>{"", "", ""}));
    armFileFault(FileCall::READ, 2, FaultKind::FAIL);
    recordResult(612, "ANN", 7);
    EXPECT_EQ(names(), (std::vector<std::string>{"ANN", "", ""}));
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), BOB_BOARD);
    EXPECT_TRUE(boardLockIsFree());

    clearFileFaults();  // the disk answers again
    recordResult(300, "EVE", 2);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "500,\"BOB\",0,3\r\n300,\"EVE\",0,2\r\n" + EMPTY_LINE);
}

}  // namespace
}  // namespace glyphcave
