#include "editor/figures/map_summary.h"

#include "editor/edits/edit_operations.h"
#include "editor/edits/level_operations.h"
#include "editor_fixture.h"
#include "levels/map_check.h"

namespace glyphcave {
namespace {

using test::drawRows;

struct MapSummaryTest : test::EditorTest {
    // A level that plays: open floor with the start and an exit.
    static void drawPlayableLevel(int level) {
        for (int row = 2; row <= 29; ++row) {
            drawRows(level, row, 2, {std::string(28, '.')});
        }
        // The exit lands on column 12 of row 10, the cell the test below overwrites to make a
        // copied level unplayable.
        drawRows(level, 10, 10, {"@.^"});
    }
};

TEST(LevelRangesTest, RunsOfLevelsAreShortRanges) {
    struct Case {
        std::vector<int> levels;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{5}, "5"},
        {{2, 3}, "2-3"},
        {{2, 3, 4, 7}, "2-4, 7"},
        {{1, 3, 5, 6, 7, 90}, "1, 3, 5-7, 90"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levelRanges(c.levels), c.text);
    }
}

TEST_F(MapSummaryTest, SavingSaysWhichLevelsCannotBePlayed) {
    EXPECT_EQ(unplayableLevelsNote(), "90 of 90 levels cannot be played: 1-90 are empty");
    drawPlayableLevel(1);
    drawPlayableLevel(2);
    ASSERT_FALSE(isUnplayable(checkLevel(levelGridOf(1), 1)));
    ctrl(KEY_S);
    // Empty levels after the last one end the map: that is no fault of it.
    EXPECT_EQ(editorState.message, "Saved maps/test.map: a map of 2 levels");
    EXPECT_FALSE(editorState.messageIsError);
    EXPECT_EQ(test::readFile("maps/test.map"), mapFileBytes());  // saved all the same

    ASSERT_TRUE(copyLevelToRange(2, 90));
    drawRows(4, 10, 12, {"█"});  // no exit left: floor, but no way out
    drawRows(7, 10, 12, {"."});
    EXPECT_EQ(unplayableLevelsNote(), "2 of 90 levels cannot be played: 4, 7 are unplayable");
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        drawRows(9, row, 0, {std::string(32, ' ')});
    }
    drawRows(4, 10, 12, {"^"});
    drawRows(7, 10, 12, {"^"});
    EXPECT_EQ(unplayableLevelsNote(), "level 9 is empty");
    drawRows(4, 10, 12, {"█"});
    EXPECT_EQ(unplayableLevelsNote(),
              "2 of 90 levels cannot be played: 4 is unplayable, 9 is empty");
    copyLevelToRange(9, 9);
    ctrl(KEY_S);
    EXPECT_EQ(editorState.message, "Saved maps/test.map; level 4 is unplayable");
    // A gap before the last level with floor keeps the warning.
    for (int level : {30, 31}) {
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            drawRows(level, row, 0, {std::string(32, ' ')});
        }
    }
    drawRows(4, 10, 12, {"^"});
    ctrl(KEY_S);
    EXPECT_EQ(editorState.message,
              "Saved maps/test.map; 2 of 90 levels cannot be played: 30-31 are empty");
    for (int level = 30; level <= 90; ++level) {
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            drawRows(level, row, 0, {std::string(32, ' ')});
        }
    }
    ctrl(KEY_S);
    EXPECT_EQ(editorState.message, "Saved maps/test.map: a map of 29 levels");
    copyLevelToRange(30, 90);
    drawRows(4, 10, 12, {"^"});
    ctrl(KEY_S);
    EXPECT_EQ(editorState.message, "Saved maps/test.map");
}

}  // namespace
}  // namespace glyphcave
