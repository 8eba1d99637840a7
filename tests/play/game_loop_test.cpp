#include "play/game_loop.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "play/level_start.h"
#include "play/playfield_view.h"
#include "play/whip.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

using Cell = std::pair<int, int>;

struct GameLoopTest : test::PlayTest {
    // A cross of floor through the start at 15, 15: no cell outside the player's bands, so every
    // enemy is parked at the walled corner and stays there unless a test puts it elsewhere.
    void crossLevel(int level) {
        test::fillCells(map, level, 0, 0, 31, 31, test::WALL);
        test::fillCells(map, level, 15, 1, 15, 30, FLOOR_GLYPH);
        test::fillCells(map, level, 1, 15, 30, 15, FLOOR_GLYPH);
        test::putStart(map, level, 15, 15);
    }
    void startGame() {
        test::loadImage(map);
        setUpGame();
    }
    static double now() { return secondsNow(); }
    // Runs passes until the game clock reaches `seconds`; false if the game ended first.
    static bool runUntil(double seconds) {
        while (now() < seconds) {
            if (!playPass()) {
                return false;
            }
        }
        return true;
    }
    static void press(uint8_t key, double down, double up) {
        headless::queueKeyDown(key, down);
        headless::queueKeyUp(key, up);
    }
    static Cell player() { return {playerRowOn(gameState.level), playerColOn(gameState.level)}; }
    static Cell slotCell(int slot) {
        return {enemyTable.enemyRow[slot], enemyTable.enemyCol[slot]};
    }
};

TEST_F(GameLoopTest, SetUpStartsLevelOneWithTwentyWhipsAndTheFieldOnScreen) {
    crossLevel(1);
    headless::setClock(3);
    startGame();
    EXPECT_EQ(gameState.level, 1);
    EXPECT_EQ(gameState.whips, 20);
    EXPECT_EQ(gameState.score, 0);
    EXPECT_EQ(gameState.enemyDue, 3.5f);
    EXPECT_EQ(textScreen.background, 0u);
    EXPECT_TRUE(test::cellShows(page(0), 15, 15, PLAYER_GLYPH, LIT_COLOUR, 0));
    EXPECT_EQ(test::rowText(page(0), 33, 1, 10), "WHIPS =20 ");
}

TEST_F(GameLoopTest, AnArrowActsOnReleaseAndMovesOnlyOntoFloor) {
    struct MoveCase {
        const char* name;
        uint8_t key;
        Cell start, after;
    };
    const MoveCase cases[] = {
        {"up onto floor", KEY_UP, {15, 15}, {14, 15}},
        {"down onto floor", KEY_DOWN, {15, 15}, {16, 15}},
        {"left onto floor", KEY_LEFT, {15, 15}, {15, 14}},
        {"right onto floor", KEY_RIGHT, {15, 15}, {15, 16}},
        {"up into a wall", KEY_UP, {15, 16}, {15, 16}},
        {"up off the grid", KEY_UP, {0, 15}, {0, 15}},
        {"right off the grid", KEY_RIGHT, {15, 31}, {15, 31}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        crossLevel(1);
        test::fillCells(map, 1, 0, 15, 0, 15, FLOOR_GLYPH);
        test::fillCells(map, 1, 15, 31, 15, 31, FLOOR_GLYPH);
        test::putStart(map, 1, c.start.first, c.start.second);
        startGame();
        int shows = headless::showCount();
        press(c.key, 0.01, 0.05);
        ASSERT_TRUE(runUntil(0.01));
        EXPECT_EQ(player(), c.start);  // still held
        ASSERT_TRUE(runUntil(0.1));
        EXPECT_EQ(player(), c.after);
        EXPECT_EQ(headless::showCount(), shows + 1);  // one redraw, moved or not
    }
}

TEST_F(GameLoopTest, AHeldArrowFreezesEnemiesAndWhipUntilItsRelease) {
    crossLevel(1);
    startGame();
    putEnemy(0, 15, 10);
    gameState.whipFrame = 3;  // a spin under way, its next frame overdue
    gameState.whipDue = 0;
    headless::setClock(0.1);
    press(KEY_RIGHT, 0.1, 2.0);
    int shows = headless::showCount();
    ASSERT_TRUE(playPass());
    EXPECT_NEAR(now(), 2.0, 0.002);
    EXPECT_EQ(player(), Cell(15, 16));
    EXPECT_EQ(slotCell(0), Cell(15, 11));  // one step, not the four that fell due meanwhile
    EXPECT_EQ(gameState.whipFrame, 4);     // one frame
    EXPECT_NEAR(gameState.enemyDue, 2.5, 0.002);
    // The arrow's redraw, the frame's redraw and its present, the enemy step's redraw.
    EXPECT_EQ(headless::showCount(), shows + 4);
}

TEST_F(GameLoopTest, AnExitLeadsToTheNextLevelAndTheSameStepGoesOnThere) {
    crossLevel(5);
    test::putTile(map, 14, 15, 5, EXIT_GLYPH);
    test::openLevel(map, 6, 20, 20);
    startGame();
    gameState.level = 5;
    gameState.score = 40;
    press(KEY_UP, 0.01, 0.05);
    ASSERT_TRUE(runUntil(0.1));
    EXPECT_EQ(gameState.level, 6);
    EXPECT_EQ(gameState.score, 140);
    EXPECT_EQ(player(), Cell(19, 20));
    EXPECT_EQ(playerRowOn(5), 15);  // the exit cell is never stepped on
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        auto [row, col] = slotCell(slot);
        EXPECT_TRUE(isFloor(row, col, 6));
        EXPECT_GT(std::abs(row - 20), 3);  // placed around the start, before the step
        EXPECT_GT(std::abs(col - 20), 3);
    }
    EXPECT_EQ(test::rowText(page(0), 32, 1, 9), "LEVEL =6 ");
    EXPECT_TRUE(test::cellShows(page(0), 19, 20, PLAYER_GLYPH, LIT_COLOUR, 0));
}

TEST_F(GameLoopTest, TheExitOfLevelNinetyFinishesTheGameAtOnce) {
    crossLevel(90);
    test::putTile(map, 15, 16, 90, EXIT_GLYPH);
    crossLevel(1);
    startGame();
    gameState.level = 90;
    gameState.score = 8900;
    EnemyTable before = enemyTable;
    press(KEY_RIGHT, 0.01, 0.05);
    headless::setDeadline(10);
    int shows = headless::showCount();
    runPlayLoop();
    EXPECT_EQ(gameState.level, 91);
    EXPECT_EQ(gameState.score, 9000);
    EXPECT_EQ(headless::showCount(), shows);  // nothing drawn for level 91
    EXPECT_EQ(std::memcmp(&before, &enemyTable, sizeof before), 0);
    EXPECT_EQ(player(), Cell(0, 0));  // level 91 has no entry
    EXPECT_EQ(playerColOn(90), 15);
}

// A map ends at its first level after level 1 without floor: the exit before it finishes the
// game as the exit of level 90 does, and a map with floor on all 90 levels plays every one.
TEST_F(GameLoopTest, AMapEndsBeforeItsFirstLevelWithoutFloor) {
    struct ShortMapCase {
        const char* name;
        int levelsWithFloor;
        int upPresses;
        uint8_t endLevel;
        bool finished;
    };
    const ShortMapCase cases[] = {
        {"three levels", 3, 3, 4, true},
        {"three levels, stopped on level 3", 3, 2, 3, false},
        {"all ninety levels", 90, 90, FINAL_LEVEL, true},
        {"all ninety, still on level 4", 90, 3, 4, false},
    };
    for (const ShortMapCase& c : cases) {
        test::resetPlayState();
        headless::resetHeadless();
        map = test::blankMap();
        for (int level = 1; level <= c.levelsWithFloor; ++level) {
            crossLevel(level);
            test::putTile(map, 14, 15, level, EXIT_GLYPH);
        }
        startGame();
        for (int press = 0; press < c.upPresses; ++press) {
            GameLoopTest::press(KEY_UP, 0.01 + press * 0.1, 0.05 + press * 0.1);
        }
        headless::setDeadline(60);
        bool goesOn = true;
        while (goesOn && headless::pendingEvents() > 0) {
            goesOn = playPass();
        }
        EXPECT_EQ(goesOn, !c.finished) << c.name;
        EXPECT_EQ(gameState.level, c.endLevel) << c.name;
        EXPECT_EQ(gameState.score, c.upPresses * EXIT_BONUS) << c.name;
        EXPECT_EQ(gameFinished(), c.finished) << c.name;
        EXPECT_EQ(playedLevelCount(), c.levelsWithFloor) << c.name;
    }
}

TEST_F(GameLoopTest, WalkingOntoAnEnemyEndsTheGameUnlessItStepsAwayInTheSamePass) {
    crossLevel(1);
    startGame();
    putEnemy(0, 15, 16);
    press(KEY_RIGHT, 0.01, 0.05);
    headless::setDeadline(10);
    runPlayLoop();
    EXPECT_NEAR(now(), 0.05, 0.002);
    EXPECT_EQ(touchesEnemy(), 1);
    EXPECT_EQ(gameState.level, 1);

    SetUp();
    crossLevel(1);
    startGame();
    putEnemy(0, 15, 16);
    press(KEY_RIGHT, 0.3, 0.6);  // released after the first step fell due
    ASSERT_TRUE(runUntil(0.7));
    EXPECT_EQ(player(), Cell(15, 16));
    EXPECT_EQ(slotCell(0), Cell(15, 17));  // stepped right off the player's cell
}

TEST_F(GameLoopTest, AnEnemyStepOntoThePlayerEndsTheGameInThatPass) {
    crossLevel(1);
    startGame();
    putEnemy(0, 15, 17);
    headless::setDeadline(10);
    runPlayLoop();
    EXPECT_EQ(slotCell(0), Cell(15, 15));
    EXPECT_NEAR(now(), 1.0, 0.003);  // the second step, half a second after the first
    // Sight never marks the player's own cell, so the enemy there is not drawn over him.
    EXPECT_TRUE(test::cellShows(page(0), 15, 15, PLAYER_GLYPH, LIT_COLOUR, 0));
}

TEST_F(GameLoopTest, SpaceHeldSpinsUntilTheWhipsAreSpent) {
    crossLevel(1);
    startGame();
    gameState.whips = 3;
    press(KEY_SPACE, 0.01, 1.0);
    int spins = 0;
    uint8_t lastFrame = 0;
    while (now() < 1.2) {
        ASSERT_TRUE(playPass());
        spins += lastFrame == 0 && gameState.whipFrame != 0;
        lastFrame = gameState.whipFrame;
    }
    EXPECT_EQ(spins, 3);
    EXPECT_EQ(gameState.whips, 0);
    EXPECT_EQ(gameState.whipFrame, 0);
    press(KEY_SPACE, 1.3, 1.4);  // no whips: nothing starts
    ASSERT_TRUE(runUntil(1.5));
    EXPECT_EQ(gameState.whipFrame, 0);
}

TEST_F(GameLoopTest, AKillDuringASpinGivesTheWhipBack) {
    crossLevel(1);
    startGame();
    gameState.whips = 1;
    putEnemy(0, 16, 16);
    press(KEY_SPACE, 0.01, 0.02);
    ASSERT_TRUE(runUntil(0.015));
    EXPECT_EQ(gameState.whipFrame, 2);  // the first frame follows the trigger at once
    EXPECT_EQ(gameState.whips, 1);      // 0 for the spin, 1 for the kill
    ASSERT_TRUE(runUntil(0.3));
    EXPECT_EQ(gameState.whipFrame, 0);
    EXPECT_EQ(gameState.whips, 1);
    EXPECT_EQ(gameState.score, 1);
    EXPECT_EQ(slotCell(0), Cell(0, 0));
    EXPECT_EQ(test::rowText(page(0), 33, 1, 10), "WHIPS =1  ");
}

TEST_F(GameLoopTest, ASecondGameStartsWithNothingSeenAndAFreshRecord) {
    crossLevel(1);
    test::putTile(map, 15, 16, 1, EXIT_GLYPH);
    crossLevel(2);
    startGame();
    press(KEY_LEFT, 0.01, 0.03);
    press(KEY_RIGHT, 0.05, 0.07);
    press(KEY_RIGHT, 0.09, 0.11);
    press(KEY_SPACE, 0.15, 0.2);
    ASSERT_TRUE(runUntil(0.3));
    ASSERT_EQ(gameState.level, 2);
    ASSERT_EQ(gameState.whips, START_WHIPS - 1);
    ASSERT_TRUE(seenAt(15, 11, 1));
    ASSERT_TRUE(seenAt(15, 17, 2));
    test::loadImage(map);
    setUpGame();
    EXPECT_EQ(gameState.level, 1);
    EXPECT_EQ(gameState.whips, 20);
    EXPECT_EQ(gameState.score, 0);
    EXPECT_EQ(player(), Cell(15, 15));
    // Seen: only what the set-up's own redraw sees from the start of level 1.
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            for (int level = 0; level < LEVEL_COUNT; ++level) {
                if (seenAt(row, col, level)) {
                    ASSERT_EQ(level, 1);
                    ASSERT_LE(std::abs(row - 15), 3);
                    ASSERT_LE(std::abs(col - 15), 3);
                }
            }
        }
    }
}

// Due times are single precision: at a clock of 100000.3 s the step due half a second later
// falls due at 100000.796875, the float nearest 100000.8, so the enemies step at 100000.797 s.
TEST_F(GameLoopTest, AnEnemyStepFallsDueAtTheSinglePrecisionTime) {
    crossLevel(1);
    headless::setClock(100000.3);
    headless::setDeadline(100002);  // each pass ends waiting for the next step, half a second on
    startGame();
    putEnemy(0, 15, 1);
    headless::setClock(100000.796);
    ASSERT_TRUE(playPass());
    EXPECT_EQ(slotCell(0), Cell(15, 1));
    headless::setClock(100000.797);
    ASSERT_TRUE(playPass());
    EXPECT_EQ(slotCell(0), Cell(15, 2));
}

TEST_F(GameLoopTest, DueTimesKeepTheirSpacingAfterHoursOfPlay) {
    const double start = 4 * 3600;
    crossLevel(1);
    headless::setClock(start);
    headless::setDeadline(start + 100);
    headless::setIdleStep(0.0001);
    startGame();
    putEnemy(0, 15, 1);
    press(KEY_SPACE, start + 0.01, start + 1.7);
    std::vector<std::pair<int, double>> frames;  // each frame played, and when
    std::vector<double> steps;
    uint8_t lastFrame = gameState.whipFrame;
    Cell lastCell = slotCell(0);
    while (now() < start + 1.7) {
        double passStart = now();  // a pass acts at once and ends by waiting for the next
        ASSERT_TRUE(playPass());
        uint8_t frame = gameState.whipFrame;
        if (frame != lastFrame && !(lastFrame == 0 && frame == 1)) {
            frames.emplace_back(frame == 0 ? WHIP_FRAMES : frame - 1, passStart);
        }
        if (slotCell(0) != lastCell) {
            steps.push_back(passStart);
        }
        lastFrame = frame;
        lastCell = slotCell(0);
    }
    ASSERT_GE(frames.size(), 80u);
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].first > 1) {  // a spin's first frame comes at once
            ASSERT_EQ(frames[i].first, frames[i - 1].first + 1);
            EXPECT_NEAR(frames[i].second - frames[i - 1].second, 0.01, 0.0011) << i;
        }
    }
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i] - steps[i - 1], 0.5, 0.0011) << i;
    }
}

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
                EXPECT_THROW(runUntil(5), headless::DeadlineReached);
                EXPECT_EQ(test::rowText(page(0), 35, 1, 7), "PAUSED ");
                EXPECT_TRUE(test::cellShows(page(0), 35, 1, 'P', LIT_COLOUR, 0));
                EXPECT_TRUE(test::cellShows(page(0), 15, 15, PLAYER_GLYPH, LIT_COLOUR, 0));
                EXPECT_EQ(slotCell(0), Cell(15, 10));
                EXPECT_EQ(gameState.whipFrame, 3);
                continue;
            }
            ASSERT_TRUE(runUntil(5.08));
            EXPECT_EQ(test::rowText(page(0), 35), std::string(100, ' '));
            EXPECT_EQ(gameState.whipFrame, 3);
            ASSERT_TRUE(runUntil(5.106));
            EXPECT_EQ(gameState.whipFrame, 4);
            ASSERT_TRUE(runUntil(5.28));
            EXPECT_EQ(slotCell(0), Cell(15, 10));
            ASSERT_TRUE(runUntil(5.32));
            EXPECT_EQ(slotCell(0), Cell(15, 11));
            ASSERT_TRUE(runUntil(5.78));
            EXPECT_EQ(slotCell(0), Cell(15, 11));  // no step owed from the pause
            ASSERT_TRUE(runUntil(5.82));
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
    ASSERT_TRUE(runUntil(0.2));  // the pass of the pause ends when A is let go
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
        ASSERT_TRUE(runUntil(0.2));
        pauseAt(c.key, 1.5);
        headless::queueKeyUp(KEY_S, 1.5);
        headless::queueKeyStroke(KEY_A, 'a', 3.0);
        ASSERT_TRUE(runUntil(1.6));
        EXPECT_NEAR(now(), 3.05, 0.002) << "paused until A";

        pauseAt(c.key, 5.0);
        headless::queueKeyStroke(KEY_A, 'a', 5.0, 0);
        headless::setDeadline(5.6);  // no key comes after A
        bool goesOn = false;
        EXPECT_NO_THROW(goesOn = runUntil(5.1)) << "A ended the pause";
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
    ASSERT_TRUE(runUntil(4.6));
    EXPECT_EQ(slotCell(0), Cell(15, 10));  // 4.3 s paused: the step falls due at 4.8 s
    ASSERT_TRUE(runUntil(4.85));
    EXPECT_EQ(slotCell(0), Cell(15, 11));
}

TEST_F(GameLoopTest, AFocusLostInTheMenuDoesNotPauseTheNextGame) {
    headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0});
    EXPECT_FALSE(isKeyDown(KEY_P));  // the menu polls and sees the loss
    crossLevel(1);
    startGame();
    putEnemy(0, 15, 10);
    headless::setDeadline(2);
    ASSERT_TRUE(runUntil(0.6));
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

}  // namespace
}  // namespace glyphcave
