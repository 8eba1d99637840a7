#include "editor/level_figures.h"

#include <string>

#include "editor/edit_operations.h"
#include "editor/editor_view.h"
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
    const EnemyFigures model = enemyFiguresOf(hall, checkLevel(hall, 1));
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

}  // namespace
}  // namespace glyphcave
