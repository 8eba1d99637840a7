// Leaving a game: the choice after Escape, saving and leaving, and closing the window in play.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game_reset.h"
#include "levels/level_store.h"
#include "platform/headless/headless.h"
#include "play/game_flow.h"
#include "play/game_loop.h"
#include "play/playfield_view.h"
#include "records/saved_game.h"
#include "records/score_board.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "support/play_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using Cell = std::pair<int, int>;

constexpr const char* CHOICE_TEXT = "S: SAVE AND LEAVE   Q: GIVE UP   ANY OTHER KEY: GO ON";

struct LeavingTest : test::PlayTest {
    test::WorkFolder work;
    void SetUp() override {
        PlayTest::SetUp();
        work.enter();
        headless::setDeadline(600);  // a game that never ends fails instead of hanging
    }
    void TearDown() override { work.leave(); }

    // A cross of floor through the start at 15, 15 on levels 1 and 2, the exit above the start
    // on level 1; every enemy is parked in the walled corner. Written as maps/cave.map, loaded,
    // and chosen as the map being played.
    void writeCave() {
        for (int level : {1, 2}) {
            test::fillCells(map, level, 0, 0, 31, 31, test::WALL);
            test::fillCells(map, level, 15, 1, 15, 30, FLOOR_GLYPH);
            test::fillCells(map, level, 1, 15, 30, 15, FLOOR_GLYPH);
            test::putStart(map, level, 15, 15);
        }
        test::putTile(map, 14, 15, 1, EXIT_GLYPH);
        test::writeFile("maps/cave.map", test::mapText(map));
        test::loadImage(map);
        choosePlayedMap("maps/cave.map");
    }
    // Up takes the exit (level 2, 100 points, 20 whips on arrival), then a spin spends a whip.
    static void exitThenSpin() {
        press(KEY_UP, 0.01, 0.05);
        press(KEY_SPACE, 0.2, 0.25);
    }
    static void press(uint8_t key, double down, double up) {
        headless::queueKeyDown(key, down);
        headless::queueKeyUp(key, up);
    }
    static std::string savedText(uint8_t level, int32_t score, uint8_t whips) {
        return savedGameText({"maps/cave.map", arrival.mapChecksum, level, score, whips});
    }
    static std::string row35() { return test::rowText(page(0), 35); }
    static std::string shownLine(const std::string& text) {
        return text + std::string(100 - text.size(), ' ');
    }
};

// S saves the game as it stood on arriving at the level and goes back without the end of game:
// no name entry, no score board written. The letter counts in either case: Shift+S is the S
// the choice shows.
TEST_F(LeavingTest, EscapeThenSSavesTheLevelAsEnteredAndLeaves) {
    for (const char letter : {'s', 'S'}) {
        SCOPED_TRACE(letter);
        test::resetGame();
        resetScoreBoardForTest();
        headless::setDeadline(600);
        std::filesystem::remove_all("saves");
        writeCave();
        exitThenSpin();
        press(KEY_ESCAPE, 0.5, 0.55);
        if (letter == 'S') {
            press(KEY_LEFT_SHIFT, 0.95, 1.04);
        }
        headless::queueKeyStroke(KEY_S, letter, 1.0);
        playGame();
        EXPECT_EQ(playEnd, PlayEnd::LEFT);
        EXPECT_EQ(gameState.whips, START_WHIPS - 1);
        EXPECT_EQ(test::readFile("saves/cave.map.sav"), savedText(2, EXIT_BONUS, START_WHIPS));
        EXPECT_FALSE(test::fileExists(SCORE_BOARD_PATH));
        EXPECT_EQ(test::rowText(page(0), 1, 40, 62), std::string(23, ' '));
        EXPECT_EQ(scoreBoard.entries[0].score, 0);
        EXPECT_NEAR(secondsNow(), 1.05, 0.01);  // back once S is let go
    }
}

// A save that cannot be written says so in the same row and asks again.
TEST_F(LeavingTest, ASaveThatFailsSaysSoAndAsksAgain) {
    writeCave();
    test::writeFile("saves", "a file where the folder should be");
    exitThenSpin();
    press(KEY_ESCAPE, 0.5, 0.55);
    headless::queueKeyStroke(KEY_S, 's', 1.0);
    headless::setDeadline(2.0);
    EXPECT_THROW(playGame(), headless::DeadlineReached);
    EXPECT_EQ(row35(),
              shownLine("THE GAME COULD NOT BE SAVED   Q: GIVE UP   ANY OTHER KEY: GO ON"));
    EXPECT_TRUE(test::cellShows(page(0), 35, 1, 'T', LIT_COLOUR, BLACK));
}

// After a failed save the next choice is the key typed after the S, though S, Q and a Space
// pressed for the whip all come in one look; the Space held on does not hold the game up.
TEST_F(LeavingTest, AfterAFailedSaveAQTypedInTheSameLookAsTheSGivesUp) {
    writeCave();
    test::writeFile("saves", "a file where the folder should be");
    setUpGame();
    press(KEY_ESCAPE, 0.2, 0.25);
    headless::queueKeyStroke(KEY_S, 's', 1.0);
    headless::queueKeyStroke(KEY_Q, 'q', 1.0);
    headless::queueKeyDown(KEY_SPACE, 1.0);
    headless::setDeadline(5.0);
    while (playPass()) {
    }
    EXPECT_EQ(playEnd, PlayEnd::OVER);
    EXPECT_FALSE(test::fileExists("saves/cave.map.sav"));
    EXPECT_LT(secondsNow(), 1.5);
}

// The choice holds the clocks as P does: the enemies stand still while it shows, and a key
// other than S and Q goes on with the step that was due as much later.
TEST_F(LeavingTest, EscapeThenAnotherKeyGoesOnWithTheClocksHeld) {
    for (bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "resumed" : "waiting");
        test::resetGame();
        writeCave();
        setUpGame();  // the first step due at 0.5 s
        putEnemy(0, 15, 10);
        press(KEY_ESCAPE, 0.2, 0.25);
        headless::queueKeyStroke(KEY_A, 'a', 5.0);  // 4.8 s after Escape went down
        if (!resumed) {
            headless::setDeadline(4.9);
            EXPECT_THROW(test::playUntil(5), headless::DeadlineReached);
            EXPECT_EQ(row35(), shownLine(CHOICE_TEXT));
            EXPECT_TRUE(test::cellShows(page(0), 35, 1, 'S', LIT_COLOUR, BLACK));
            EXPECT_EQ(enemyTable.enemyCol[0], 10);
            continue;
        }
        headless::setDeadline(600);
        ASSERT_TRUE(test::playUntil(5.1));
        EXPECT_EQ(row35(), std::string(100, ' '));
        ASSERT_TRUE(test::playUntil(5.28));
        EXPECT_EQ(enemyTable.enemyCol[0], 10);
        ASSERT_TRUE(test::playUntil(5.32));
        EXPECT_EQ(enemyTable.enemyCol[0], 11);
        EXPECT_FALSE(test::fileExists("saves/cave.map.sav"));
    }
}

// A key held from before the choice, such as Space for the whip, chooses nothing by its
// repeats.
TEST_F(LeavingTest, TheRepeatsOfAKeyHeldFromBeforeChooseNothing) {
    writeCave();
    setUpGame();
    headless::queueKeyDown(KEY_SPACE, 0.1);
    press(KEY_ESCAPE, 0.2, 0.25);
    for (double at : {0.5, 0.55, 0.6}) {
        headless::queueTypedByte(' ', at);
    }
    headless::setDeadline(1.0);
    EXPECT_THROW(while (playPass()){}, headless::DeadlineReached);
    EXPECT_EQ(row35(), shownLine(CHOICE_TEXT));
}

// Closing the window while a game runs saves it as S does, wherever the game is waiting, and
// then ends the program; an arrow still held then does not act.
TEST_F(LeavingTest, ClosingTheWindowInPlaySavesTheGame) {
    struct Case {
        const char* what;
        int key;  // held or struck before the close; -1 for none
        bool held;
    };
    const Case cases[] = {
        {"in play", -1, false},
        {"in a pause", KEY_P, false},
        {"in the Escape choice", KEY_ESCAPE, false},
        {"while an arrow is held", KEY_DOWN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::resetGame();
        std::filesystem::remove_all("saves");
        writeCave();
        exitThenSpin();
        if (c.key >= 0) {
            headless::queueKeyDown(static_cast<uint8_t>(c.key), 0.5);
            if (!c.held) {
                headless::queueKeyUp(static_cast<uint8_t>(c.key), 0.55);
            }
        }
        headless::requestClose(1.0);
        EXPECT_THROW(playGame(), headless::ProgramClosed);
        EXPECT_EQ(test::readFile("saves/cave.map.sav"), savedText(2, EXIT_BONUS, START_WHIPS));
        EXPECT_EQ(playerRowOn(2), 14);  // the Up of the exit stepped on; Down never acted
        EXPECT_FALSE(test::fileExists(SCORE_BOARD_PATH));
    }
}

// Once the game is over, a close request ends the program at once with nothing saved, as in
// the menu.
TEST_F(LeavingTest, ClosingTheWindowAfterTheGameSavesNothing) {
    writeCave();
    exitThenSpin();
    press(KEY_ESCAPE, 0.5, 0.55);
    headless::queueKeyStroke(KEY_Q, 'q', 1.0);
    headless::requestClose(2.0);  // in the name entry
    EXPECT_THROW(playGame(), headless::ProgramClosed);
    EXPECT_EQ(test::rowText(page(0), 1, 40, 62), "PLEASE ENTER YOUR NAME?");
    EXPECT_FALSE(test::fileExists("saves/cave.map.sav"));
}

// A game taken up starts afresh on its level with its score and whips, and a save made there
// keeps those figures.
TEST_F(LeavingTest, AGameTakenUpStartsOnItsLevelWithItsFigures) {
    writeCave();
    press(KEY_ESCAPE, 0.5, 0.55);
    headless::queueKeyStroke(KEY_S, 's', 1.0);
    playGameFrom(2, 300, 7);
    EXPECT_EQ(gameState.level, 2);
    EXPECT_EQ(gameState.score, 300);
    EXPECT_EQ(gameState.whips, 7);
    EXPECT_EQ(test::rowText(page(0), 32, 1, 8), "LEVEL =2");
    EXPECT_EQ(test::rowText(page(0), 33, 1, 8), "WHIPS =7");
    EXPECT_FALSE(seenAt(15, 16, 1));
    EXPECT_TRUE(seenAt(15, 16, 2));
    EXPECT_EQ(test::readFile("saves/cave.map.sav"), savedText(2, 300, 7));
}

}  // namespace
}  // namespace glyphcave
