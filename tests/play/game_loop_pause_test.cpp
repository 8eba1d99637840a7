// Pausing a game: P, Pause and a lost focus hold the clocks; Escape pauses with a choice.
#include <utility>

#include "platform/headless/headless.h"
#include "play/game_flow.h"
#include "play/game_loop.h"
#include "play/game_loop_fixture.h"
#include "play/playfield_view.h"
#include "play/whip.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

// P, the Pause key and a loss of the window's focus each pause the game until a key is pressed
// and let go: the enemies stand still for the whole pause, "PAUSED" shows under the status
// lines, and afterwards the step and the whip frame that were due fall due as much later, one
// at a time.
TEST_F(GameLoopTest, APauseHoldsTheClocksForItsWholeLength) {
    struct Case {
        const char* what;
        int key;  // -1: the focus is lost
    };
    const Case cases[] = {{"P", KEY_P}, {"Pause", KEY_PAUSE}, {"focus loss", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool resumed : {false, true}) {
            SetUp();
            crossLevel(1);
            startGame();  // the first step due at 0.5 s
            putEnemy(0, 15, 10);
            gameState.whipFrame = 3;  // a spin under way, its next frame due at 0.3 s
            gameState.whipDue = 0.3f;
            if (c.key >= 0) {
                press(static_cast<uint8_t>(c.key), 0.2, 0.25);
            } else {
                headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, 0.25);
            }
            press(KEY_A, 5.0, 5.05);  // resumes: 4.8 s paused
            if (!resumed) {
                headless::setDeadline(4.9);
                EXPECT_THROW(test::playUntil(5), headless::DeadlineReached);
                EXPECT_EQ(test::rowText(page(0), 35, 1, 7), "PAUSED ");
                EXPECT_TRUE(test::cellShows(page(0), 35, 1, 'P', LIT_COLOUR, 0));
                EXPECT_TRUE(test::cellShows(page(0), 15, 15, PLAYER_GLYPH, LIT_COLOUR, 0));
                EXPECT_EQ(slotCell(0), Cell(15, 10));
                EXPECT_EQ(gameState.whipFrame, 3);
                continue;
            }
            ASSERT_TRUE(test::playUntil(5.08));
            EXPECT_EQ(test::rowText(page(0), 35), std::string(100, ' '));
            EXPECT_EQ(gameState.whipFrame, 3);
            ASSERT_TRUE(test::playUntil(5.106));
            EXPECT_EQ(gameState.whipFrame, 4);
            ASSERT_TRUE(test::playUntil(5.28));
            EXPECT_EQ(slotCell(0), Cell(15, 10));
            ASSERT_TRUE(test::playUntil(5.32));
            EXPECT_EQ(slotCell(0), Cell(15, 11));
            ASSERT_TRUE(test::playUntil(5.78));
            EXPECT_EQ(slotCell(0), Cell(15, 11));  // no step owed from the pause
            ASSERT_TRUE(test::playUntil(5.82));
            EXPECT_EQ(slotCell(0), Cell(15, 12));
        }
    }
}

// The first key let go ends a pause; one still held then counts in play as usual.
TEST_F(GameLoopTest, AKeyLetGoEndsThePauseThoughAnotherIsHeld) {
    crossLevel(1);
    startGame();
    press(KEY_P, 0.1, 0.15);
    headless::queueKeyDown(KEY_SPACE, 1.0);
    press(30, 2.0, 2.05);
    headless::queueKeyUp(KEY_SPACE, 3.0);
    ASSERT_TRUE(test::playUntil(0.2));  // the pass of the pause ends when A is let go
    EXPECT_NEAR(now(), 2.05, 0.002);
    EXPECT_EQ(gameState.whips, START_WHIPS);
    ASSERT_TRUE(playPass());
    EXPECT_EQ(gameState.whips, START_WHIPS - 1);
}

// A stalled machine can hand the game the release of the pause key and the whole key stroke
// that resumes in one look: that stroke ends the pause all the same, and so does the key typed
// for the choice after Escape. The release of a key held from before the pause, even in the
// look that begins it, does not.
TEST_F(GameLoopTest, AKeyPressedAfterThePauseBeganEndsItThoughBothComeInOneLook) {
    struct Case {
        const char* what;
        int key;  // -1: the focus is lost
    };
    const Case cases[] = {
        {"P", KEY_P}, {"Pause", KEY_PAUSE}, {"Escape, A goes on", KEY_ESCAPE}, {"focus loss", -1}};
    // The pause begins with the events due at `at`; the key, when there is one, goes down at
    // `at` - 0.5 in a look of its own.
    auto pauseAt = [](int key, double at) {
        if (key >= 0) {
            headless::queueKeyDown(static_cast<uint8_t>(key), at - 0.5);
            headless::queueKeyUp(static_cast<uint8_t>(key), at);
        } else {
            headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, at);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        crossLevel(1);
        startGame();
        headless::setDeadline(20);
        headless::queueKeyDown(KEY_S, 0.1);
        ASSERT_TRUE(test::playUntil(0.2));
        pauseAt(c.key, 1.5);
        headless::queueKeyUp(KEY_S, 1.5);
        headless::queueKeyStroke(KEY_A, 'a', 3.0);
        ASSERT_TRUE(test::playUntil(1.6));
        EXPECT_NEAR(now(), 3.05, 0.002) << "paused until A";

        pauseAt(c.key, 5.0);
        headless::queueKeyStroke(KEY_A, 'a', 5.0, 0);
        headless::setDeadline(5.6);  // no key comes after A
        bool goesOn = false;
        EXPECT_NO_THROW(goesOn = test::playUntil(5.1)) << "A ended the pause";
        EXPECT_TRUE(goesOn);
        EXPECT_EQ(test::rowText(page(0), 35), std::string(100, ' '));
    }
}

// The window waits for its focus with the clock running; that time counts as paused, so the
// player who comes back and lets go of a key is not met by the step that fell due meanwhile.
TEST_F(GameLoopTest, TheTimeAwayFromTheWindowCountsAsPaused) {
    crossLevel(1);
    startGame();  // the first step due at 0.5 s
    putEnemy(0, 15, 10);
    headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, 0.25);
    headless::setClock(0.25);
    EXPECT_FALSE(isKeyDown(KEY_P));  // the loss arrives
    headless::setClock(4.0);         // the focus is back
    press(30, 4.5, 4.55);
    ASSERT_TRUE(test::playUntil(4.6));
    EXPECT_EQ(slotCell(0), Cell(15, 10));  // 4.3 s paused: the step falls due at 4.8 s
    ASSERT_TRUE(test::playUntil(4.85));
    EXPECT_EQ(slotCell(0), Cell(15, 11));
}

TEST_F(GameLoopTest, AFocusLostInTheMenuDoesNotPauseTheNextGame) {
    headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0});
    EXPECT_FALSE(isKeyDown(KEY_P));  // the menu polls and sees the loss
    crossLevel(1);
    startGame();
    putEnemy(0, 15, 10);
    headless::setDeadline(2);
    ASSERT_TRUE(test::playUntil(0.6));
    EXPECT_EQ(slotCell(0), Cell(15, 11));
}

// Escape, acted on when let go, then Q gives the game up as if caught: the end of game asks for
// the name, with the level and score reached.
TEST_F(GameLoopTest, EscapeThenQEndsTheGameWithTheScoreReached) {
    crossLevel(1);
    test::putTile(map, 14, 15, 1, EXIT_GLYPH);
    crossLevel(2);
    test::loadImage(map);
    press(KEY_UP, 0.01, 0.05);
    press(KEY_ESCAPE, 0.5, 0.6);
    headless::queueKeyStroke(16, 'q', 0.8);
    headless::setDeadline(1.5);
    EXPECT_THROW(playGame(), headless::DeadlineReached);
    EXPECT_EQ(gameState.level, 2);
    EXPECT_EQ(gameState.score, 100);
    EXPECT_EQ(test::rowText(page(0), 1, 40, 62), "PLEASE ENTER YOUR NAME?");
    EXPECT_EQ(test::rowText(page(0), 2, 40, 40), ">");
}

// The page's touch controls and the pads follow what the game waits for: play, after Escape the
// letters it takes there, play again after any other key, and the name's line after Q.
TEST_F(GameLoopTest, TheGameSaysWhatItWaitsForAsItGoes) {
    crossLevel(1);
    const struct {
        double at;
        Asking asking;
        const char* choices;
    } steps[] = {
        {0.3, Asking::PLAY, ""}, {0.8, Asking::LETTERS, "S:save and leave|Q:give up"},
        {1.5, Asking::PLAY, ""}, {2.3, Asking::LETTERS, "S:save and leave|Q:give up"},
        {3.0, Asking::LINE, ""},
    };
    for (const auto& step : steps) {
        headless::resetHeadless();
        resetKeyboardForTest();
        test::loadImage(map);
        press(KEY_ESCAPE, 0.5, 0.6);
        headless::queueKeyStroke(KEY_SPACE, ' ', 1.0);
        press(KEY_ESCAPE, 2.0, 2.1);
        headless::queueKeyStroke(KEY_Q, 'q', 2.5);
        headless::setDeadline(step.at);
        EXPECT_THROW(playGame(), headless::DeadlineReached);
        EXPECT_EQ(headless::asking(), step.asking) << "at " << step.at;
        EXPECT_EQ(headless::askedChoices(), step.choices) << "at " << step.at;
    }
}

}  // namespace
}  // namespace glyphcave
