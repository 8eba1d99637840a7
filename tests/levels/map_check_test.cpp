#include "levels/map_check.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "shell/glyph_tables.h"
#include "support/level_builder.h"
#include "support/level_picture.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

constexpr int LEVEL = 4;

struct Marked {
    FindingKind kind;
    std::vector<std::pair<int, int>> cells;
};

std::vector<Marked> markedOf(const LevelCheck& check) {
    std::vector<Marked> marked;
    for (const Finding& finding : check.findings) {
        Marked entry{finding.kind, {}};
        for (const GridCell& cell : finding.cells) {
            entry.cells.emplace_back(cell.row, cell.col);
        }
        marked.push_back(entry);
    }
    return marked;
}

struct MapCheckOnStoreTest : test::ShellTest {};

TEST_F(MapCheckOnStoreTest, FindingsNameTheCellsBehindThem) {
    // A walled-off exit: the exit cell is marked.
    test::drawRows(LEVEL, 10, 10, {"#####", "#@.#^", "#####"});
    LevelCheck check = checkLevel(levelGridOf(LEVEL), LEVEL);
    std::vector<Marked> marked = markedOf(check);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].kind, FindingKind::NO_REACHABLE_EXIT);
    EXPECT_EQ(marked[0].cells, (std::vector<std::pair<int, int>>{{11, 14}}));
    EXPECT_EQ(marked[1].kind, FindingKind::FEW_ENEMY_CELLS);
    EXPECT_TRUE(marked[1].cells.empty());
    EXPECT_EQ(verdictOf(check), Verdict::UNPLAYABLE);

    // Floor on row 0 marks each such cell; a start on a wall marks the start.
    test::resetGame();
    for (int row = 1; row <= 30; ++row) {
        test::drawRows(LEVEL, row, 1, {std::string_view("..............................")});
    }
    test::drawRows(LEVEL, 0, 5, {".."});
    test::drawRows(LEVEL, 30, 30, {"^"});
    test::drawRows(LEVEL, 15, 15, {"#"});
    setPlayerCell(LEVEL, 15, 15);
    check = checkLevel(levelGridOf(LEVEL), LEVEL);
    marked = markedOf(check);
    ASSERT_EQ(marked.size(), 4u);
    EXPECT_EQ(marked[0].kind, FindingKind::START_NOT_FLOOR);
    EXPECT_EQ(marked[0].cells, (std::vector<std::pair<int, int>>{{15, 15}}));
    EXPECT_EQ(marked[1].kind, FindingKind::FLOOR_ON_EDGE);
    EXPECT_EQ(marked[1].cells, (std::vector<std::pair<int, int>>{{0, 5}, {0, 6}}));
    EXPECT_EQ(marked[2].kind, FindingKind::FLOOR_ON_EDGE);  // row 1
    EXPECT_EQ(marked[2].cells.size(), 30u);
    EXPECT_EQ(marked[3].kind, FindingKind::FLOOR_ON_EDGE);  // column 1
    EXPECT_EQ(marked[3].cells.size(), 30u);
    EXPECT_EQ(verdictOf(check), Verdict::ODD);
}

TEST_F(MapCheckOnStoreTest, AStoreLevelIsCheckedWithItsOwnStart) {
    for (int row = 2; row <= 29; ++row) {
        test::drawRows(LEVEL, row, 2, {std::string_view("............................")});
    }
    test::drawRows(LEVEL, 29, 29, {"^"});
    setPlayerCell(LEVEL, 2, 2);
    setPlayerCell(LEVEL + 1, 29, 28);  // another level's start changes nothing here
    const LevelCheck check = checkLevel(levelGridOf(LEVEL), LEVEL);
    EXPECT_EQ(verdictOf(check), Verdict::OK);
    EXPECT_EQ(check.exitSteps, 54);
    EXPECT_EQ(check.level, LEVEL);
    const LevelGrid none = levelGridOf(LEVEL_COUNT);
    EXPECT_EQ(none.startRow, 0);
    EXPECT_EQ(none.tiles[2][2], 0);
}

// Enemies walk over floor as the player does: when every cell where one may start lies in a
// room the start cannot reach, none ever comes, and the level is odd; a door makes it ok.
TEST_F(MapCheckOnStoreTest, EnemiesShutInRoomsTheStartCannotReachMakeTheLevelOdd) {
    for (bool door : {false, true}) {
        test::resetGame();
        test::drawRows(LEVEL, 1, 1, {"######", "#@..^#", "#....#", "######"});
        for (int row = 8; row <= 20; ++row) {
            test::drawRows(LEVEL, row, 8, {std::string_view("..........")});
        }
        if (door) {
            // Down from the room and along row 8 into the hall: two more enemy cells.
            for (int row = 4; row <= 7; ++row) {
                test::drawRows(LEVEL, row, 4, {"."});
            }
            test::drawRows(LEVEL, 8, 4, {"...."});
        }
        const LevelCheck check = checkLevel(levelGridOf(LEVEL), LEVEL);
        EXPECT_EQ(check.enemyCells, door ? 132 : 130) << door;
        EXPECT_EQ(verdictOf(check), door ? Verdict::OK : Verdict::ODD) << door;
        const std::vector<Marked> marked = markedOf(check);
        if (!door) {
            ASSERT_EQ(marked.size(), 1u);
            EXPECT_EQ(marked[0].kind, FindingKind::ENEMIES_SHUT_OUT);
            EXPECT_EQ(marked[0].cells.size(), 130u);
            EXPECT_EQ(check.reachableEnemyCells, 0);
        } else {
            EXPECT_EQ(check.reachableEnemyCells, 132);
        }
    }
}

}  // namespace
}  // namespace glyphcave
