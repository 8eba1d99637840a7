#include "play/cave_bot.h"

#include <cmath>
#include <vector>

#include "cave_bot_chart.h"
#include "cave_bot_trials.h"
#include "editor/bot_figures.h"
#include "editor/editor_state.h"
#include "levels/level_store.h"
#include "map_fixtures.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "shell/colours.h"
#include "support/play_fixture.h"

namespace glyphcave::tools {
namespace {

using test::drawRows;

constexpr int LEVEL = 1;

// Corridors that keep within three rows or three columns of the start, so every enemy stays
// parked: the bot has the cave to itself. The exit, far out of sight of the start, is at the
// end of a bend off the east arm.
void drawCross(MapImage& image, int level) {
    drawRows(image, level, 1, 1, {"##############################"});
    for (int row = 2; row <= 29; ++row) {
        drawRows(image, level, row, 1, {"##############.###############"});
    }
    drawRows(image, level, 12, 1,
             {
                 "#.........####.####.........##",
                 "#.#######.####.####.#######.##",
                 "#.#######......####.#######.##",
                 "#.............@.....###.....##",
                 "#####.###.####.###########..##",
                 "#####.....####.#########^...##",
             });
    drawRows(image, level, 30, 1, {"##############################"});
}

// A corridor down from the start in the top left corner, then along the bottom row to the exit
// in the bottom right corner: one way, no room to pass anyone.
void drawCorridor(MapImage& image, int level) {
    for (int row = 1; row <= 30; ++row) {
        drawRows(image, level, row, 1, {"##############################"});
    }
    drawRows(image, level, 2, 2, {"@"});
    for (int row = 3; row <= 29; ++row) {
        drawRows(image, level, row, 2, {"."});
    }
    drawRows(image, level, 29, 3, {"...........................^"});
}

// The corridor's 51 enemies: down the first leg, in line with the start, and along the second.
void fillCorridorWithEnemies() {
    int slot = 0;
    for (int row = 6; row <= 29; ++row) {
        enemyTable.enemyRow[slot] = static_cast<uint8_t>(row);
        enemyTable.enemyCol[slot++] = 2;
    }
    for (int col = 3; slot < ENEMY_SLOTS; ++col) {
        enemyTable.enemyRow[slot] = 29;
        enemyTable.enemyCol[slot++] = static_cast<uint8_t>(col);
    }
}

struct CaveBotTest : glyphcave::test::PlayTest {
    void SetUp() override {
        PlayTest::SetUp();
        prepareBotPlay();
        image = blankMapImage();
    }
    void loadLevel() { loadMapBytes(image.bytes.data(), image.bytes.size()); }
    static bool cleared(const BotLevelResult& result) { return result.end == BotEnd::CLEARED; }
    MapImage image;
};

TEST_F(CaveBotTest, FindsAnExitOutOfSightWithoutStrokesIntoWalls) {
    drawCross(image, LEVEL);
    loadLevel();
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
    drawCross(image, LEVEL);
    loadLevel();
    startBotLevel(LEVEL, START_WHIPS, 1);
    std::vector<BotMove> seenOnly;
    ASSERT_TRUE(cleared(playBotLevel(TIRELESS_PLAYER, &seenOnly)));
    // Exits everywhere it never saw: a bot that peeked would take a nearer one.
    int hidden = 0;
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            if (!seenAt(row, col, LEVEL)) {
                setTileIn(image, row, col, LEVEL, EXIT_GLYPH);
                ++hidden;
            }
        }
    }
    ASSERT_GT(hidden, 100);
    loadLevel();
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
    drawCorridor(image, LEVEL);
    struct Case {
        int whips;
        BotEnd end;
    };
    for (const Case& one : {Case{0, BotEnd::OUT_OF_WHIPS}, Case{START_WHIPS, BotEnd::CLEARED}}) {
        loadLevel();
        startBotLevel(LEVEL, one.whips, 1);
        fillCorridorWithEnemies();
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
    drawCorridor(image, LEVEL);
    int caught = 0, clearedGames = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        loadLevel();
        startBotLevel(LEVEL, START_WHIPS, seed);
        fillCorridorWithEnemies();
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
    drawCorridor(image, LEVEL);
    int left[2] = {};
    for (bool wasteful : {false, true}) {
        loadLevel();
        startBotLevel(LEVEL, 60, 1);
        fillCorridorWithEnemies();
        const BotLevelResult result =
            playBotLevel(wasteful ? BotStyle{true, true} : TIRELESS_PLAYER);
        ASSERT_TRUE(cleared(result)) << botEndName(result.end);
        left[wasteful] = result.whipsLeft;
    }
    EXPECT_GE(left[false], 60);
    EXPECT_LT(left[true], 60 - ENEMY_SLOTS / 2);
}

TEST_F(CaveBotTest, EnemiesComingToAWaitingPlayerAreCountedAsTheyArrive) {
    drawCorridor(image, LEVEL);
    loadLevel();
    startBotLevel(LEVEL, START_WHIPS, 1);
    fillCorridorWithEnemies();
    // The first stands four rows down: three steps, one each half second, bring it next to him;
    // then one more every step.
    const WaitingResult waited = waitAtStart(WAITING_SECONDS);
    EXPECT_DOUBLE_EQ(std::round(waited.firstArrival * 100) / 100, 1.5);
    EXPECT_GE(waited.arrivals, 16);
    EXPECT_LE(waited.arrivals, 18);
    EXPECT_EQ(gameState.level, LEVEL);
    EXPECT_EQ(playerRowOn(LEVEL), 2);
}

TEST_F(CaveBotTest, FiguresCountEveryPlayAndEveryRun) {
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        drawCross(image, level);
    }
    const TrialPlan plan{2, 1, 1, 0, 2};
    const CaveFigures figures = measureCave(image, plan);
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        const LevelFigures& one = figures.levels[static_cast<size_t>(level)];
        EXPECT_EQ(one.plays, 2) << "level " << level;
        EXPECT_EQ(one.cleared, 2) << "level " << level;
        EXPECT_GT(one.medianSteps, 20) << "level " << level;
        EXPECT_EQ(one.meanArrivals, 0) << "level " << level;
    }
    EXPECT_DOUBLE_EQ(figures.finishChance, 1.0);
    EXPECT_EQ(figures.runs, 1);
    EXPECT_EQ(figures.runsFinished, 1);
    EXPECT_EQ(figures.medianRunLevels, 90);

    drawFiguresChart(figures, "cross.map");
    const uint32_t* shown = page(0);
    for (int level : {1, 45, 90}) {
        const int col = CHART_FIRST_COL + level - 1;
        EXPECT_TRUE(glyphcave::test::cellShows(shown, CLEAR_TOP_ROW, col, 219, LIT_COLOUR, 0))
            << "level " << level;
        EXPECT_TRUE(glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW, col, 219, LIT_COLOUR, 0));
    }
}

// The editor's K plays a level as this command plays a map's first level: the same plays, the
// same figures.
TEST_F(CaveBotTest, TheEditorsPlaysOfALevelAreTheCommandsPlaysOfLevelOne) {
    std::string error;
    ASSERT_TRUE(readMapImage(std::string(PROJECT_SOURCE_DIR) + "/maps/arena.map", image, error))
        << error;
    for (int level = 2; level < LEVEL_COUNT; ++level) {
        drawCross(image, level);  // quick to clear, so that the command's other levels cost little
    }
    constexpr int PLAYS = 6;
    const LevelFigures command = measureCave(image, TrialPlan{PLAYS, 0, 0, 0, 3}).levels[1];

    loadLevel();
    resetEditorForTest();
    editorState.mode = EditorMode::EDITING;
    editorState.level = 1;
    measureLevelWithBot(PLAYS);
    EXPECT_EQ(botFigures.played, PLAYS);
    EXPECT_EQ(botFigures.cleared, command.cleared);
    EXPECT_DOUBLE_EQ(botFigures.medianSeconds, command.medianSeconds);
    resetBotFiguresForTest();
}

TEST_F(CaveBotTest, TheChartShowsEachLevelsShareCleared) {
    CaveFigures figures{};
    const int shares[] = {0, 50, 100};
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        LevelFigures& one = figures.levels[static_cast<size_t>(level)];
        one.plays = 10;
        one.cleared = shares[level % 3] / 10;
        one.medianSeconds = level * 60.0 / 90;
    }
    drawFiguresChart(figures, "shares.map");
    const uint32_t* shown = page(0);
    const int middle = (CLEAR_TOP_ROW + CLEAR_BOTTOM_ROW) / 2;
    struct Expected {
        int level, row;
        uint8_t glyph;
        uint32_t color;
    };
    for (const Expected& cell : {
             Expected{3, CLEAR_TOP_ROW, 176, ENEMY_COLOUR},  // none cleared: all red shade
             Expected{3, CLEAR_BOTTOM_ROW, 176, ENEMY_COLOUR},
             Expected{1, CLEAR_BOTTOM_ROW, 219, LIT_COLOUR},  // half: up to the middle
             Expected{1, middle, 220, LIT_COLOUR},
             Expected{1, middle - 1, 176, ENEMY_COLOUR},
             Expected{2, CLEAR_TOP_ROW, 219, LIT_COLOUR},  // all
             Expected{90, TIME_TOP_ROW, 219, WHITE},       // the longest time fills the scale
             Expected{1, TIME_TOP_ROW, 32, WHITE},
         }) {
        const int col = CHART_FIRST_COL + cell.level - 1;
        EXPECT_TRUE(glyphcave::test::cellShows(shown, cell.row, col, cell.glyph, cell.color, 0))
            << "level " << cell.level << ", row " << cell.row << ": glyph "
            << glyphcave::test::readCell(shown, cell.row, col).glyph;
    }
}

TEST_F(CaveBotTest, TheChartZoomsInWhenEveryLevelIsClearedOften) {
    CaveFigures figures{};
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        figures.levels[static_cast<size_t>(level)].plays = 100;
        figures.levels[static_cast<size_t>(level)].cleared = level == 1 ? 91 : 95;
    }
    drawFiguresChart(figures, "often.map");
    const uint32_t* shown = page(0);
    EXPECT_EQ(glyphcave::test::rowText(shown, CLEAR_BOTTOM_ROW, 1, 4), " 90%");
    // 91 % on a scale from 90 to 100: a tenth of the fifteen rows, a row and a half.
    const int col = CHART_FIRST_COL;
    EXPECT_TRUE(glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW, col, 219, LIT_COLOUR, 0));
    EXPECT_TRUE(glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW - 1, col, 220, LIT_COLOUR, 0));
    EXPECT_TRUE(glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW - 2, col, 176, ENEMY_COLOUR, 0));
    // 95 %: half the rows, seven and a half.
    EXPECT_TRUE(
        glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW - 6, col + 1, 219, LIT_COLOUR, 0));
    EXPECT_TRUE(
        glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW - 7, col + 1, 220, LIT_COLOUR, 0));
    EXPECT_TRUE(
        glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW - 8, col + 1, 176, ENEMY_COLOUR, 0));
}

}  // namespace
}  // namespace glyphcave::tools
