#include "editor/figures/enemy_overlay.h"

#include <string>

#include "editor/edits/edit_operations.h"
#include "editor/view/screen_layout.h"
#include "editor_fixture.h"

namespace glyphcave {
namespace {

using test::drawRows;

constexpr int LEVEL = 3;

// The overlay of the whole level as text: the fate of an enemy alone on each cell
// where one may start (F within 4 s, S within 7 s, L within 10 s, W later, X stuck), '-' the
// start's band, ' ' the rest.
std::string overlayText(const EnemyOverlay& overlay) {
    constexpr char FATE_MARKS[ENEMY_FATES + 1] = " FSLWX";
    std::string text;
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            const EnemyFate fate = overlay.fate[row][col];
            text += fate != EnemyFate::NONE  ? FATE_MARKS[static_cast<int>(fate)]
                    : overlay.band[row][col] ? '-'
                                             : ' ';
        }
        text += '\n';
    }
    return text;
}

struct EnemyOverlayTest : test::EditorTest {
    // A room of floor with the start at 2, 2, a wall at 7, 6 that stops every enemy from the
    // rows below, and row 6 running on to column 28: an enemy there walks the row toward the
    // start and comes next to him after as many steps as its column.
    void SetUp() override {
        EditorTest::SetUp();
        for (int row = 1; row <= 9; ++row) {
            drawRows(LEVEL, row, 1, {"........."});
        }
        drawRows(LEVEL, 2, 2, {"@"});
        drawRows(LEVEL, 7, 6, {"█"});
        drawRows(LEVEL, 6, 10, {"..................."});
        goToLevel(LEVEL);
    }
};

TEST_F(EnemyOverlayTest, EachStartCellShowsWhatThePursuitMakesOfIt) {
    const EnemyOverlay overlay = enemyOverlayOf(LEVEL);
    EXPECT_EQ(overlayText(overlay),
              test::lines({
                  "--------------------------------", "--------------------------------",
                  "--------------------------------", "--------------------------------",
                  "--------------------------------", "--------------------------------",
                  "------FFFSSSSSSLLLLLLWWWWWWWW   ", "------ XXX                      ",
                  "------XXXX                      ", "------XXXX                      ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
                  "------                          ", "------                          ",
              }));
    EXPECT_EQ(overlay.steps[6][6], 6);
    EXPECT_EQ(overlay.steps[6][28], 28);
    EXPECT_EQ(overlay.steps[9][9], -1);
    EXPECT_EQ(overlayCountsText(overlay),
              "Enemies alone: 3 in 4 s, 6 in 7, 6 in 10, 8 later, 11 stuck");
}

// E shows the overlay on the level and its counts in the panel, and hides it again; findings
// and the selection keep their own marks over it.
TEST_F(EnemyOverlayTest, EShowsAndHidesTheOverlay) {
    const auto background = [](int row, int col) {
        return test::readCell(screen(), row + LEVEL_SCREEN_OFFSET, col + LEVEL_SCREEN_OFFSET)
            .background;
    };
    cursorTo(20, 20);
    editorState.redraw = true;
    editorPass();
    const uint32_t plain = background(6, 6);
    const uint32_t bottomBand = background(31, 5), bottomCorner = background(31, 31);
    typeByte('e');
    EXPECT_TRUE(enemyOverlayShown);
    EXPECT_NE(background(6, 6), plain);
    EXPECT_NE(background(6, 6), background(9, 9));
    EXPECT_NE(background(0, 0), plain);  // the band
    EXPECT_EQ(background(20, 25), plain);
    EXPECT_NE(background(31, 5), bottomBand);  // the band down to the bottom row
    EXPECT_EQ(background(31, 31), bottomCorner);
    EXPECT_NE(test::pageText(screen()).find("Enemies alone: 3 in 4 s"), std::string::npos);
    typeByte('E');
    EXPECT_FALSE(enemyOverlayShown);
    EXPECT_EQ(background(6, 6), plain);
    EXPECT_EQ(test::pageText(screen()).find("Enemies alone"), std::string::npos);
}

}  // namespace
}  // namespace glyphcave
