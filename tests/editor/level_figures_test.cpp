#include "editor/figures/level_figures.h"

#include <string>

#include "editor/edits/edit_operations.h"
#include "editor/edits/level_operations.h"
#include "editor/view/screen_layout.h"
#include "editor_fixture.h"
#include "levels/pursuit_model.h"

namespace glyphcave {
namespace {

using test::drawRows;
using test::rowText;

struct LevelFiguresTest : test::EditorTest {
    // Level 1: an open hall, the start in its middle, the exit in a corner: enemies come from
    // every side. Level 2: the same hall, the start shut in a room of its own with the exit.
    void SetUp() override {
        EditorTest::SetUp();
        for (int level : {1, 2}) {
            for (int row = 1; row <= 30; ++row) {
                drawRows(level, row, 1, {std::string(30, '.')});
            }
        }
        drawRows(1, 15, 15, {"@"});
        drawRows(1, 30, 30, {"^"});
        drawRows(2, 1, 1, {"███", "█@^", "███"});
    }
};

TEST_F(LevelFiguresTest, ThePanelAndTheOverviewShowEachLevelsFigures) {
    const LevelGrid hall = levelGridOf(1);
    const LevelFigures figures = levelFiguresOf(hall, checkLevel(hall, 1));
    EXPECT_EQ(figures.exitSteps, 30);
    EXPECT_EQ(figures.enemyCells, 23 * 23 - 1);  // the exit takes a corner
    EXPECT_GT(figures.waitingArrivals, 8);       // the busiest kind of level: a full bar
    EXPECT_GT(figures.walkingArrivals, 0);
    // The model's figures, as the map checker gives them.
    const EnemyFigures model = enemyFiguresOf(
        hall, checkLevel(hall, 1), placementSeedOf(floorGridOf(hall), checkLevel(hall, 1)));
    EXPECT_EQ(figures.waitingArrivals, model.waitingArrivals);

    editorState.redraw = true;
    editorPass();
    EXPECT_NE(rowText(screen(), PANEL_FIGURES_ROW, PANEL_COLUMN).find(figuresText(figures)),
              std::string::npos);
    EXPECT_EQ(figuresText(figures).substr(0, 31), "Exit in 30 steps  Enemy cells 5");

    typeByte('o');
    // Row 37, a column per level: level 1 full, in its verdict's colour; level 2 none.
    const uint32_t odd = VERDICT_ODD_COLOUR;  // floor on the edges
    ASSERT_EQ(verdictOf(checkLevel(hall, 1)), Verdict::ODD);
    EXPECT_TRUE(
        test::cellShows(screen(), OVERVIEW_CHART_ROW, FIGURES_CHART_FIRST_COLUMN, 219, odd, 0));
    EXPECT_TRUE(test::sameGlyph(
        test::readCell(screen(), OVERVIEW_CHART_ROW, FIGURES_CHART_FIRST_COLUMN + 1).glyph, '_'));
    EXPECT_NE(rowText(screen(), OVERVIEW_FIGURES_ROW).find("Level 1: Exit in 30 steps"),
              std::string::npos);
    EXPECT_NE(rowText(screen(), 1).find("(a game plays levels 1..2)"), std::string::npos);
}

// The same cells give the same figures wherever the level stands: copied or moved, the hall
// shows what it showed on level 1; a changed cell may change them.
TEST_F(LevelFiguresTest, ACopyOrAMoveOfALevelKeepsItsFigures) {
    const LevelFigures original = levelSummaryOf(1).figures;
    ASSERT_GT(original.waitingArrivals, 0);
    ASSERT_TRUE(copyLevelToRange(3, 90));
    for (int level : {3, 45, 90}) {
        const LevelFigures copy = levelSummaryOf(level).figures;
        EXPECT_EQ(copy.waitingArrivals, original.waitingArrivals) << "level " << level;
        EXPECT_EQ(copy.walkingArrivals, original.walkingArrivals) << "level " << level;
        EXPECT_EQ(figuresText(copy), figuresText(original)) << "level " << level;
    }
    ASSERT_TRUE(moveLevel(1, 2));
    EXPECT_EQ(figuresText(levelSummaryOf(2).figures), figuresText(original));

    // The seed follows the cells the model reads, and nothing else of the level.
    const LevelGrid hall = levelGridOf(2);
    const uint64_t seed = placementSeedOf(floorGridOf(hall), checkLevel(hall, 2));
    EXPECT_EQ(placementSeedOf(floorGridOf(hall), checkLevel(hall, 7)), seed);
    drawRows(2, 20, 5, {"█"});
    const LevelGrid changed = levelGridOf(2);
    EXPECT_NE(placementSeedOf(floorGridOf(changed), checkLevel(changed, 2)), seed);
}

}  // namespace
}  // namespace glyphcave
