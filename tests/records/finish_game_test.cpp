#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "levels/level_store.h"
#include "play/game_flow.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/glyph_tables.h"
#include "support/game_folder_fixture.h"
#include "support/not_under_node.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::readFile;
using test::rowText;

struct FinishGameTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        test::writeFile("data/KM.asc", std::string(ART_BYTES, 'K'));
        test::writeFile("data/DIED.asc", std::string(ART_BYTES, 'D'));
        test::writeFile("data/WON.asc", std::string(ART_BYTES, 'W'));
        loadArt("data/KM.asc");
        gameState.level = 7;
        gameState.score = 612;
        // As play leaves the screen: drawing on page 1, page 0 shown, white on black.
        setColor(WHITE, BLACK);
        setPages(1, 0);
        // Keys pressed while playing, still in the typed-key queue.
        headless::queueTypedText("zq");
        headless::queueKeyStroke(KEY_LEFT, -1);
        headless::setClock(0.5);
    }
    void TearDown() override { work.leave(); }
};

// The last exit of a map of three levels finishes the game as the exit of level 90 does: the
// won picture and a finished entry, with the level after the last.
TEST_F(FinishGameTest, TheLastExitOfAShortMapFinishesTheGame) {
    resetLevelStartForTest();
    resetLevelStoreForTest();
    for (int level = 1; level <= 3; ++level) {
        setTileAt(5, 5, level, FLOOR_GLYPH);
    }
    gameState.level = 3;
    ASSERT_FALSE(takeExit());
    headless::queueTypedText("Ann\r", 1.0);
    finishGame();
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "712,\"Ann\",1,4\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
    EXPECT_EQ(rowText(page(0), 1), std::string(100, 'W'));
    resetLevelStartForTest();
}

TEST_F(FinishGameTest, AsksForTheNameInRedOnTheVisiblePage) {
    headless::setClock(1);
    headless::setDeadline(2);
    EXPECT_THROW(finishGame(), headless::DeadlineReached);
    EXPECT_EQ(textScreen.workPage, 0);
    EXPECT_EQ(textScreen.visiblePage, 0);
    const std::string prompt = "PLEASE ENTER YOUR NAME?";
    for (size_t i = 0; i < prompt.size(); ++i) {
        EXPECT_TRUE(cellShows(page(0), 1, 40 + static_cast<int>(i), prompt[i], RED, BLACK)) << i;
    }
    EXPECT_TRUE(cellShows(page(0), 2, 40, '>', RED, BLACK));
    // Nothing typed during play reached the entry; the rest of the screen is black.
    EXPECT_EQ(rowText(page(0), 2, 42, 100), std::string(59, ' '));
    EXPECT_EQ(rowText(page(0), 1, 1, 39), std::string(39, ' '));
    EXPECT_EQ(rowText(page(0), 3), std::string(100, ' '));
}

TEST_F(FinishGameTest, RanksTheNamedResultAndWritesTheBoard) {
    headless::queueTypedText("  Joe  ", 1.0);
    headless::queueKeyDown(KEY_ENTER, 2.0);  // held on after the line has ended
    headless::queueTypedByte(13, 2.0);
    headless::queueKeyUp(KEY_ENTER, 2.5);
    finishGame();
    EXPECT_GE(clockSeconds(), 2.5);

    EXPECT_EQ(scoreBoard.entries[0].name, "Joe  ");
    EXPECT_EQ(scoreBoard.entries[0].score, 612);
    EXPECT_EQ(scoreBoard.entries[0].level, 7);
    EXPECT_EQ(scoreBoard.entries[0].finished, 0);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "612,\"Joe  \",0,7\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
    // The end picture stays shown in white; page 1 is cleared for the menu; the title is back.
    EXPECT_EQ(rowText(page(0), 1), std::string(100, 'D'));
    EXPECT_TRUE(cellShows(page(0), 35, 100, 'D', WHITE, BLACK));
    EXPECT_EQ(rowText(page(1), 1), std::string(100, ' '));
    EXPECT_EQ(textScreen.workPage, 1);
    EXPECT_EQ(textScreen.visiblePage, 0);
    EXPECT_EQ(titleArt.glyphs[0][0], 'K');
}

// The name's Enter is let go at 1.03 s; the end picture then stays shown until 4.03 s, unless a
// key pressed meanwhile is let go first. A key still held at 4.03 s is waited out. Either way
// the key reaches nothing after the picture: it is neither held nor queued as typed.
TEST_F(FinishGameTest, TheEndPictureStaysUntilThreeSecondsOrAKeyIsLetGo) {
    struct Case {
        const char* what;
        int scanCode;  // -1: no key
        double pressAt;
        double releaseAt;
        double returnsFrom;
        double returnsBy;
    };
    const Case cases[] = {
        {"no key", -1, 0, 0, 4.03, 4.06},
        {"Space let go early", KEY_SPACE, 2.0, 2.05, 2.05, 2.08},
        {"a tap between two polls", KEY_SPACE, 2.0, 2.0, 2.0, 2.03},
        {"Enter held past the time", KEY_ENTER, 3.9, 4.5, 4.5, 4.53},
    };
    for (const Case& c : cases) {
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        headless::queueTypedText("\r", 1.0);
        if (c.scanCode >= 0) {
            headless::queueKeyStroke(static_cast<uint8_t>(c.scanCode),
                                     c.scanCode == KEY_SPACE ? ' ' : 13, c.pressAt,
                                     c.releaseAt - c.pressAt);
        }
        finishGame();
        EXPECT_GE(clockSeconds(), c.returnsFrom) << c.what;
        EXPECT_LE(clockSeconds(), c.returnsBy) << c.what;
        EXPECT_EQ(rowText(page(0), 1), std::string(100, 'D')) << c.what;
        EXPECT_EQ(readFile(SCORE_BOARD_PATH).substr(0, 10), "612,\"\",0,7") << c.what;
        EXPECT_FALSE(isKeyDown(KEY_SPACE) || isKeyDown(KEY_ENTER)) << c.what;
        EXPECT_EQ(readKey(), "") << c.what;
    }
}

TEST_F(FinishGameTest, AKeyHeldFromTheNameOnDoesNotEndThePictureEarly) {
    headless::queueKeyDown(KEY_LEFT, 0.9);
    headless::queueTypedText("\r", 1.0);
    headless::queueKeyUp(KEY_LEFT, 2.0);
    finishGame();
    EXPECT_GE(clockSeconds(), 4.03);
}

TEST_F(FinishGameTest, AFinishedGameShowsTheWonPicture) {
    gameState.level = FINAL_LEVEL;
    headless::queueTypedText("\"Smith, John\"\r", 1.0);
    finishGame();
    EXPECT_EQ(rowText(page(0), 1), std::string(100, 'W'));
    EXPECT_EQ(readFile(SCORE_BOARD_PATH),
              "612,\"Smith, John\",1,91\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
}

TEST_F(FinishGameTest, AQuoteInTheNameBecomesAnApostrophe) {
    headless::queueTypedText("Jo\"e\r", 1.0);
    finishGame();
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "612,\"Jo'e\",0,7\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
    resetScoreBoardForTest();
    readScoreBoard();
    EXPECT_EQ(scoreBoard.entries[0].name, "Jo'e");
    EXPECT_EQ(scoreBoard.entries[1].name, "");
}

TEST_F(FinishGameTest, AResultOffTheBoardStillRewritesTheFile) {
    gameState.score = 0;
    headless::queueTypedText("\r", 1.0);
    finishGame();
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "0,\"\",0,0\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
}

TEST_F(FinishGameTest, TheBoardKeepsTheResultWhenTheFileCannotBeWritten) {
    std::filesystem::create_directories("data/score.brd/inside");
    headless::queueTypedText("ANN\r", 1.0);
    finishGame();
    EXPECT_EQ(scoreBoard.entries[0].name, "ANN");
    EXPECT_TRUE(std::filesystem::is_directory("data/score.brd/inside"));
}

// The window closed at the name prompt, a name half typed: the name goes on the board as typed
// so far, and the program ends after the board is written.
TEST_F(FinishGameTest, ACloseAtTheNamePromptEntersTheNameTypedSoFar) {
    headless::queueTypedText("Ann", 1.0);
    headless::requestClose(2.0);
    EXPECT_THROW(finishGame(), headless::ProgramClosed);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "612,\"Ann\",0,7\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
}

// Another game holds the board's lock for longer than any fixed wait: this game waits it out,
// says so below the end picture after a second, and then ranks into what the other wrote.
TEST_F(FinishGameTest, AGameWaitsForTheBoardAsLongAsAnotherHoldsIt) {
    NOT_UNDER_NODE("a child process that waits for the lock");
    const int lock = lockFolderOf(SCORE_BOARD_PATH);
    ASSERT_GE(lock, 0);
    std::fflush(nullptr);
    const pid_t game = fork();
    if (game == 0) {
        headless::queueTypedText("ANN\r", 1.0);
        finishGame();
        _exit(rowText(page(0), ART_ROWS + 1, 1, 27) == "waiting for the score board" ? 0 : 3);
    }
    ASSERT_GT(game, 0);
    sleep(6);
    EXPECT_FALSE(std::filesystem::exists(SCORE_BOARD_PATH)) << "the game did not wait";
    test::writeFile(SCORE_BOARD_PATH, "700,\"CAT\",0,4\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
    unlockFolder(lock);
    int status = -1;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    EXPECT_EQ(status, 0) << "the wait was not told below the end picture";
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "700,\"CAT\",0,4\r\n612,\"ANN\",0,7\r\n0,\"\",0,0\r\n");
}

}  // namespace
}  // namespace glyphcave
