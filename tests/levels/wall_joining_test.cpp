/*
 * Checks which box-drawing glyph a rock or wall cell gets, by rendering small levels as text and
 * comparing them with a drawing. One route marks open ground on a grid and asks rockGlyph for each
 * closed cell; the other puts wall tiles in the shared level store and asks joinedWallAt. Both
 * turn the glyph into a Unicode character through CP437_UNICODE, so a failure shows as a readable
 * picture.
 */
#include "levels/wall_joining.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/code_page_437.h"
#include "shell/glyph_tables.h"
#include "support/level_picture.h"

namespace glyphcave {
namespace {

// Rock drawn around open ground given as text ('.' open, anything else rock), as UTF-8 text.
std::string drawnRock(std::initializer_list<std::string_view> rows) {
    // Starts with nothing open, so ground outside the given rows counts as rock.
    OpenGround ground{};
    test::forEachMark(0, 0, rows, [&ground](int row, int col, char32_t mark) {
        ground.open[row][col] = mark == U'.';
    });
    // The first row sets the width, so the list must not be empty and its rows must be equally
    // long.
    const int width = static_cast<int>(rows.begin()->size());
    return test::textPicture(0, 0, static_cast<int>(rows.size()), width, [&ground](int r, int c) {
        return ground.open[r][c] ? U'.' : CP437_UNICODE[rockGlyph(ground, r, c)];
    });
}

TEST(WallJoiningTest, WallsJoinAlongTheOpenGroundTheyEnclose) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> rows;
        std::string drawing;
    };
    const Case cases[] = {
        {"a room", {"#####", "#...#", "#...#", "#####"}, "╔═══╗\n║...║\n║...║\n╚═══╝\n"},
        {"a thick wall shows a line on each side",
         {"#####", "#...#", "#####", "#####", "#...#", "#####"},
         "╔═══╗\n║...║\n╚═══╝\n╔═══╗\n║...║\n╚═══╝\n"},
        {"a wall between two rooms is shared, with tees",
         {"#######", "#..#..#", "#..#..#", "#######"},
         "╔══╦══╗\n║..║..║\n║..║..║\n╚══╩══╝\n"},
        {"a post in the open",
         {"#####", "#...#", "#.#.#", "#...#", "#####"},
         "╔═══╗\n║...║\n║.╬.║\n║...║\n╚═══╝\n"},
        {"a wall end gets a cap",
         {"#####", "#.#.#", "#...#", "#####"},
         "╔═╦═╗\n║.╨.║\n║...║\n╚═══╝\n"},
        {"rock away from open ground stays blank",
         {"#######", "#######", "##...##", "#######", "#######"},
         "       \n ╔═══╗ \n ║...║ \n ╚═══╝ \n       \n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawnRock(c.rows), c.drawing) << c.name;
    }
}

// Set 0 stays out of the round trip because a post is drawn with the cross, and one glyph can read
// back as only one set of arms.
TEST(WallJoiningTest, EveryArmSetHasItsGlyph) {
    for (int arms = 1; arms < 16; ++arms) {
        EXPECT_EQ(wallArmsOf(wallGlyphFor(arms)), arms);
    }
    EXPECT_EQ(wallGlyphFor(0), WALL_CROSS);  // the post
    EXPECT_EQ(wallArmsOf(FLOOR_GLYPH), -1);
    EXPECT_EQ(wallArmsOf(BLANK_GLYPH), -1);
}

// Wall cells drawn as '#' on level 1 from row 0, column 0, each then given the glyph that joins
// it to its wall neighbours; other cells stay as drawn ('.' floor).
std::string joinedWalls(std::initializer_list<std::string_view> rows) {
    // The level store is shared, so walls left by the case before would join this drawing.
    resetLevelStoreForTest();
    test::drawRows(1, 0, 0, rows);
    const int width = static_cast<int>(rows.begin()->size());
    return test::textPicture(0, 0, static_cast<int>(rows.size()), width, [](int r, int c) {
        // The joined glyph is drawn but not stored, so each cell is judged against the tiles as
        // they were placed.
        return tileAt(r, c, 1) == FLOOR_GLYPH ? U'.' : CP437_UNICODE[joinedWallAt(r, c, 1)];
    });
}

TEST(WallJoiningTest, AWallDrawnByHandJoinsEachWallNeighbourBeside) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> rows;
        std::string drawing;
    };
    const Case cases[] = {
        {"a box", {"###", "#.#", "###"}, "╔═╗\n║.║\n╚═╝\n"},
        {"a cross and its four ends", {".#.", "###", ".#."}, ".╥.\n╞╬╡\n.╨.\n"},
        {"tees and ends", {"###", ".#.", "###"}, "╞╦╡\n.║.\n╞╩╡\n"},
        {"a post", {"...", ".#.", "..."}, "...\n.╬.\n...\n"},
        {"corners do not join across the diagonal", {"#.", ".#"}, "╬.\n.╬\n"},
        {"the edge of the level joins nothing beyond it", {"##"}, "╞╡\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinedWalls(c.rows), c.drawing) << c.name;
    }
    // Builds on the last case, whose walls at (0, 0) and (0, 1) are still in the store: with the
    // first turned to floor, the second has no neighbour on level 1.
    setTileAt(0, 0, 1, FLOOR_GLYPH);
    setTileAt(0, 0, 2, WALL_VERTICAL);  // another level is no neighbour
    EXPECT_EQ(joinedWallAt(0, 1, 1), WALL_POST);
}

}  // namespace
}  // namespace glyphcave
