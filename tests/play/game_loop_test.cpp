#include "play/game_loop.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "play/game_loop_fixture.h"
#include "play/level_start.h"
#include "play/playfield_view.h"
#include "play/whip.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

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
        ASSERT_TRUE(test::playUntil(0.01));
        EXPECT_EQ(player(), c.start);  // still held
        ASSERT_TRUE(test::playUntil(0.1));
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
    ASSERT_TRUE(test::playUntil(0.1));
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
        test::resetGame();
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
    ASSERT_TRUE(test::playUntil(0.7));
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
    ASSERT_TRUE(test::playUntil(1.5));
    EXPECT_EQ(gameState.whipFrame, 0);
}

TEST_F(GameLoopTest, AKillDuringASpinGivesTheWhipBack) {
    crossLevel(1);
    startGame();
    gameState.whips = 1;
    putEnemy(0, 16, 16);
    press(KEY_SPACE, 0.01, 0.02);
    ASSERT_TRUE(test::playUntil(0.015));
    EXPECT_EQ(gameState.whipFrame, 2);  // the first frame follows the trigger at once
    EXPECT_EQ(gameState.whips, 1);      // 0 for the spin, 1 for the kill
    ASSERT_TRUE(test::playUntil(0.3));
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
    ASSERT_TRUE(test::playUntil(0.3));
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

}  // namespace
}  // namespace glyphcave
