#include "cave_bot/cave_bot_trials.h"

#include <string>

#include "cave_bot/cave_bot_chart.h"
#include "editor/editor_state.h"
#include "editor/figures/bot_figures.h"
#include "editor/tryout/bot_plays.h"
#include "levels/level_store.h"
#include "play/cave_bot.h"
#include "shell/colours.h"
#include "support/bot_levels.h"
#include "support/play_fixture.h"

namespace glyphcave::tools {
namespace {

using glyphcave::test::drawBotCross;

struct CaveBotTrialsTest : glyphcave::test::PlayTest {
    void SetUp() override {
        PlayTest::SetUp();
        prepareBotPlay();
        image = blankMapImage();
    }
    // Loads the whole image, not one level, so everything a test wants in the map is drawn before
    // this call.
    void loadLevel() { loadMapBytes(image.bytes.data(), image.bytes.size()); }
    MapImage image;
};

TEST_F(CaveBotTrialsTest, FiguresCountEveryPlayAndEveryRun) {
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        drawBotCross(image.bytes, level);
    }
    // The first number is the plays per level, which is why the counts below must be 2.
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
    // Only one run is made and it finishes, so the median is that run's own count.
    EXPECT_EQ(figures.medianRunLevels, 90);

    drawFiguresChart(figures, "cross.map");
    const uint32_t* shown = page(0);
    for (int level : {1, 45, 90}) {
        // Each level owns one chart column: level 1 stands at CHART_FIRST_COL, level 90 stands 89
        // columns further right. A full block at both ends shows a bar that fills the whole
        // height.
        const int col = CHART_FIRST_COL + level - 1;
        EXPECT_TRUE(glyphcave::test::cellShows(shown, CLEAR_TOP_ROW, col, 219, LIT_COLOUR, 0))
            << "level " << level;
        EXPECT_TRUE(glyphcave::test::cellShows(shown, CLEAR_BOTTOM_ROW, col, 219, LIT_COLOUR, 0));
    }
}

// The editor's K plays a level as this command plays a map's first level: the same plays, the
// same figures.
TEST_F(CaveBotTrialsTest, TheEditorsPlaysOfALevelAreTheCommandsPlaysOfLevelOne) {
    std::string error;
    ASSERT_TRUE(readMapImage(std::string(PROJECT_SOURCE_DIR) + "/maps/arena.map", image, error))
        << error;
    // Levels 0 and 1 stay as the arena file has them; only level 1 is compared.
    for (int level = 2; level < LEVEL_COUNT; ++level) {
        drawBotCross(image.bytes,
                     level);  // quick to clear, so that the command's other levels cost little
    }
    constexpr int PLAYS = 6;
    const LevelFigures command = measureCave(image, TrialPlan{PLAYS, 0, 0, 0, 3}).levels[1];

    // measureLevelWithBot receives nothing but a number of plays, so the same image has to be
    // loaded and the editor set to level 1 first.
    loadLevel();
    resetEditorForTest();
    editorState.mode = EditorMode::EDITING;
    editorState.level = 1;
    measureLevelWithBot(PLAYS);
    EXPECT_EQ(botFigures.played, PLAYS);
    EXPECT_EQ(botFigures.cleared, command.cleared);
    EXPECT_DOUBLE_EQ(botFigures.medianSeconds, command.medianSeconds);
    // The figures are program-wide and would otherwise outlast this test.
    resetBotFiguresForTest();
}

TEST_F(CaveBotTrialsTest, TheChartShowsEachLevelsShareCleared) {
    CaveFigures figures{};
    const int shares[] = {0, 50, 100};
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        LevelFigures& one = figures.levels[static_cast<size_t>(level)];
        one.plays = 10;
        // Level 3 gets 0 of 10, level 1 gets 5 and level 2 gets 10, repeating every three levels.
        one.cleared = shares[level % 3] / 10;
        // Times rise evenly to 60 seconds at level 90; level 1 has about 0.67, too little to reach
        // the top row.
        one.medianSeconds = level * 60.0 / 90;
    }
    drawFiguresChart(figures, "shares.map");
    const uint32_t* shown = page(0);
    // Half of fifteen rows is seven and a half, so the half block 220 falls in the middle row,
    // with full blocks below it and shade above.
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

TEST_F(CaveBotTrialsTest, TheChartZoomsInWhenEveryLevelIsClearedOften) {
    CaveFigures figures{};
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        figures.levels[static_cast<size_t>(level)].plays = 100;
        // The lowest share, 91 %, still lies above 90, so the scale can start at 90 instead of 0.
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
