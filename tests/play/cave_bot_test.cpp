#include "play/cave_bot.h"

#include <cmath>
#include <vector>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "shell/clock_random.h"
#include "support/bot_levels.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

using test::drawBotCorridor;
using test::drawBotCross;
using test::fillBotCorridorWithEnemies;
using test::loadImage;
using test::putStart;
using test::putTile;

constexpr int LEVEL = 1;

struct CaveBotTest : test::PlayTest {
    void SetUp() override {
        PlayTest::SetUp();
        prepareBotPlay();
    }
    static bool cleared(const BotLevelResult& result) { return result.end == BotEnd::CLEARED; }
};

TEST_F(CaveBotTest, FindsAnExitOutOfSightWithoutStrokesIntoWalls) {
    drawBotCross(map, LEVEL);
    loadImage(map);
    startBotLevel(LEVEL, START_WHIPS, 1);
    ASSERT_EQ(tileAt(17, 25, LEVEL), EXIT_GLYPH);
    ASSERT_FALSE(seenAt(17, 25, LEVEL));
    std::vector<BotMove> moves;
    const BotLevelResult result = playBotLevel(TIRELESS_PLAYER, &moves);
    EXPECT_TRUE(cleared(result)) << botEndName(result.end);
    EXPECT_EQ(result.steps, static_cast<int>(moves.size()));
    EXPECT_EQ(result.whipsSpent, 0);
    EXPECT_EQ(gameState.level, LEVEL + 1);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().toRow, 17);
    EXPECT_EQ(moves.back().toCol, 25);
    for (size_t i = 0; i < moves.size(); ++i) {
        const BotMove& move = moves[i];
        const uint8_t target = tileAt(move.toRow, move.toCol, LEVEL);
        EXPECT_TRUE(target == FLOOR_GLYPH || target == EXIT_GLYPH)
            << "stroke " << i << " towards row " << move.toRow << ", column " << move.toCol;
        // Each stroke starts where the one before it led.
        if (i > 0) {
            EXPECT_EQ(move.fromRow, moves[i - 1].toRow) << "stroke " << i;
            EXPECT_EQ(move.fromCol, moves[i - 1].toCol) << "stroke " << i;
        }
    }
    // Human pace: no quicker than a stroke every BOT_KEY_GAP_SECONDS.
    EXPECT_GE(result.seconds, (result.steps - 1) * BOT_KEY_GAP_SECONDS);
}

TEST_F(CaveBotTest, WhatItHasNotSeenMakesNoDifference) {
    drawBotCross(map, LEVEL);
    loadImage(map);
    startBotLevel(LEVEL, START_WHIPS, 1);
    std::vector<BotMove> seenOnly;
    ASSERT_TRUE(cleared(playBotLevel(TIRELESS_PLAYER, &seenOnly)));
    // Exits everywhere it never saw: a bot that peeked would take a nearer one.
    int hidden = 0;
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            if (!seenAt(row, col, LEVEL)) {
                putTile(map, row, col, LEVEL, EXIT_GLYPH);
                ++hidden;
            }
        }
    }
    ASSERT_GT(hidden, 100);
    loadImage(map);
    startBotLevel(LEVEL, START_WHIPS, 1);
    std::vector<BotMove> withExits;
    ASSERT_TRUE(cleared(playBotLevel(TIRELESS_PLAYER, &withExits)));
    ASSERT_EQ(withExits.size(), seenOnly.size());
    for (size_t i = 0; i < seenOnly.size(); ++i) {
        EXPECT_EQ(withExits[i].toRow, seenOnly[i].toRow) << "stroke " << i;
        EXPECT_EQ(withExits[i].toCol, seenOnly[i].toCol) << "stroke " << i;
    }
}

// An exit behind a corridor full of enemies: without a whip any player is caught; with whips
// the bot whips each as it comes, which costs it nothing, and walks out.
TEST_F(CaveBotTest, ACorridorOfEnemiesTakesWhipsToPass) {
    drawBotCorridor(map, LEVEL);
    struct Case {
        int whips;
        BotEnd end;
    };
    for (const Case& one : {Case{0, BotEnd::OUT_OF_WHIPS}, Case{START_WHIPS, BotEnd::CLEARED}}) {
        loadImage(map);
        startBotLevel(LEVEL, one.whips, 1);
        fillBotCorridorWithEnemies();
        const BotLevelResult result = playBotLevel(TIRELESS_PLAYER);
        EXPECT_EQ(result.end, one.end) << one.whips << " whips: " << botEndName(result.end);
        if (one.whips > 0) {
            EXPECT_EQ(result.whipsGained, ENEMY_SLOTS);
            EXPECT_GE(result.whipsLeft, one.whips);
            EXPECT_EQ(gameState.score, ENEMY_SLOTS + EXIT_BONUS);
        }
    }
}

// Whipping each enemy that comes costs nothing, so a careful player is caught only when he
// reacts too late: down a corridor of 51 now and then, not always and not never.
TEST_F(CaveBotTest, ACarefulPlayerIsNowAndThenTooSlow) {
    drawBotCorridor(map, LEVEL);
    int caught = 0, clearedGames = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        loadImage(map);
        startBotLevel(LEVEL, START_WHIPS, seed);
        fillBotCorridorWithEnemies();
        const BotLevelResult result = playBotLevel(CAREFUL_PLAYER);
        clearedGames += cleared(result);
        caught +=
            result.end == BotEnd::CAUGHT_EXPLORING || result.end == BotEnd::CAUGHT_AT_DEAD_END;
    }
    EXPECT_GT(caught, 0);
    EXPECT_GT(clearedGames, 0);
    EXPECT_EQ(caught + clearedGames, 8);
}

TEST_F(CaveBotTest, AWastefulPlayerSpendsWhipsACarefulOneKeeps) {
    drawBotCorridor(map, LEVEL);
    int left[2] = {};
    for (bool wasteful : {false, true}) {
        loadImage(map);
        startBotLevel(LEVEL, 60, 1);
        fillBotCorridorWithEnemies();
        const BotLevelResult result =
            playBotLevel(wasteful ? BotStyle{true, true} : TIRELESS_PLAYER);
        ASSERT_TRUE(cleared(result)) << botEndName(result.end);
        left[wasteful] = result.whipsLeft;
    }
    EXPECT_GE(left[false], 60);
    EXPECT_LT(left[true], 60 - ENEMY_SLOTS / 2);
}

TEST_F(CaveBotTest, EnemiesComingToAWaitingPlayerAreCountedAsTheyArrive) {
    drawBotCorridor(map, LEVEL);
    loadImage(map);
    startBotLevel(LEVEL, START_WHIPS, 1);
    fillBotCorridorWithEnemies();
    // The first stands four rows down: three steps, one each half second, bring it next to him;
    // then one more every step.
    const WaitingResult waited = waitAtStart(10);
    EXPECT_DOUBLE_EQ(std::round(waited.firstArrival * 100) / 100, 1.5);
    EXPECT_GE(waited.arrivals, 16);
    EXPECT_LE(waited.arrivals, 18);
    EXPECT_EQ(gameState.level, LEVEL);
    EXPECT_EQ(playerRowOn(LEVEL), 2);
}

// An enemy beside the player steps onto him before a spin begun at once can reach it, when its
// step is due as the bot looks: what the bot reports depends on whips in hand and on the cell,
// a dead end being one with a single way out.
TEST_F(CaveBotTest, ACatchIsToldByTheWhipsInHandAndTheWaysOut) {
    struct Case {
        const char* what;
        int row, whips;  // of the start in the corridor's first leg (column 2)
        BotEnd end;
    };
    const Case cases[] = {
        {"at the corridor's dead end", 2, START_WHIPS, BotEnd::CAUGHT_AT_DEAD_END},
        {"half way down the corridor", 10, START_WHIPS, BotEnd::CAUGHT_EXPLORING},
        {"at the dead end without a whip", 2, 0, BotEnd::OUT_OF_WHIPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map = test::blankMap();
        drawBotCorridor(map, LEVEL);
        putStart(map, LEVEL, c.row, 2);
        loadImage(map);
        startBotLevel(LEVEL, c.whips, 1);
        putEnemy(0, c.row + 1, 2);
        gameState.enemyDue = static_cast<float>(secondsNow() - 0.01);
        const BotLevelResult result = playBotLevel(TIRELESS_PLAYER);
        EXPECT_EQ(result.end, c.end) << botEndName(result.end);
        EXPECT_EQ(playerRowOn(LEVEL), c.row);
    }
}

// An enemy at the foot of a short shaft beside the only way to the exit climbs it as the player
// comes near, and then cannot step out towards him until he stands right above it. With whips he
// steps up beside it early in its beat and whips it; without one he keeps away from it, and is
// never caught, however long he waits.
TEST_F(CaveBotTest, WithoutAWhipTheBotNeverStepsUpBesideAnEnemy) {
    for (int row = 3; row <= 11; ++row) {
        test::fillCells(map, LEVEL, row, 1, row, 14, test::WALL);
    }
    test::fillCells(map, LEVEL, 5, 2, 5, 11, FLOOR_GLYPH);
    test::fillCells(map, LEVEL, 6, 7, 7, 7, FLOOR_GLYPH);
    putTile(map, 5, 12, LEVEL, EXIT_GLYPH);
    putStart(map, LEVEL, 5, 2);
    for (int whips : {int{START_WHIPS}, 0}) {
        SCOPED_TRACE(whips);
        loadImage(map);
        startBotLevel(LEVEL, whips, 1);
        putEnemy(0, 7, 7);
        std::vector<BotMove> moves;
        const BotLevelResult result = playBotLevel(TIRELESS_PLAYER, &moves, 30);
        EXPECT_EQ(result.end, whips > 0 ? BotEnd::CLEARED : BotEnd::TIMED_OUT)
            << botEndName(result.end);
        for (const BotMove& move : moves) {
            EXPECT_TRUE(whips > 0 || move.toCol < 7) << "a stroke beside the enemy or past it";
        }
    }
}

TEST(BotMedianTest, TheMiddleValueOrTheMeanOfTheTwoMiddleOnes) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    const Case cases[] = {
        {{}, 0},
        {{7.5}, 7.5},
        {{3, 1, 2}, 2},
        {{1, 2, 3, 4}, 2.5},
        {{4, 30, 1, 2}, 3},
        {{9, 9, 1, 1, 5, 6}, 5.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(botMedian(c.values), c.median) << c.values.size() << " values";
    }
}

// A map may put the start anywhere, off the level too: the bot then finds no way and waits,
// as a player there could only wait, until the time runs out or an enemy comes.
TEST_F(CaveBotTest, AStartOffTheLevelLeavesTheBotWaiting) {
    drawBotCross(map, LEVEL);
    putStart(map, LEVEL, 40, 200);
    loadImage(map);
    startBotLevel(LEVEL, START_WHIPS, 1);
    std::vector<BotMove> moves;
    const BotLevelResult result = playBotLevel(CAREFUL_PLAYER, &moves, 30);
    EXPECT_TRUE(moves.empty());
    EXPECT_FALSE(cleared(result));
    EXPECT_LE(result.seconds, 31);
}

}  // namespace
}  // namespace glyphcave
