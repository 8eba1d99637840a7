/*
 * Holds the tools' wall constants to the game's glyph table, then checks how rock is drawn around
 * open ground and how arm sets map to glyphs. The drawing cases go from text to OpenGround,
 * through rockGlyph to a code page 437 glyph, and back to UTF-8, so that the expected walls can be
 * read in the source.
 */
#include "wall_glyphs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/code_page_437.h"
#include "shell/glyph_tables.h"

namespace glyphcave::tools {
namespace {

TEST(WallGlyphsTest, ToolCodesAreTheGameTileGlyphs) {
    // Fills TileGlyphs, so it has to run before the comparisons below.
    fillGlyphTables();
    // The order matters: each constant is compared with the TileGlyphs entry of the same index.
    const uint8_t tools[] = {
        BLANK_GLYPH,      WALL_DOWN_RIGHT,     WALL_DOWN_LEFT,     WALL_UP_RIGHT,
        WALL_UP_LEFT,     WALL_VERTICAL,       WALL_HORIZONTAL,    WALL_TEE_RIGHT,
        WALL_TEE_DOWN,    WALL_TEE_LEFT,       WALL_TEE_UP,        WALL_CROSS,
        WALL_END_FROM_UP, WALL_END_FROM_RIGHT, WALL_END_FROM_DOWN, WALL_END_FROM_LEFT};
    for (int entry = 0; entry < 16; ++entry) {
        EXPECT_EQ(tools[entry], TileGlyphs[entry]) << "entry " << entry;
    }
    EXPECT_EQ(FLOOR_GLYPH, TileGlyphs[FLOOR_ENTRY]);
    EXPECT_EQ(EXIT_GLYPH, TileGlyphs[EXIT_ENTRY]);
}

// Rock drawn around open ground given as text ('.' open, anything else rock), as UTF-8 text.
std::string drawnRock(std::initializer_list<std::string_view> rows) {
    // Starts with nothing open, so cells outside the given text count as rock. The text must fit
    // inside OpenGround.
    OpenGround ground{};
    int row = 0;
    for (std::string_view text : rows) {
        for (size_t col = 0; col < text.size(); ++col) {
            ground.open[row][col] = text[col] == '.';
        }
        ++row;
    }
    std::string drawing;
    // A second pass, because a rock's glyph depends on the ground around it, including rows
    // further down.
    for (int r = 0; r < row; ++r) {
        for (size_t col = 0; col < rows.begin()[r].size(); ++col) {
            const int c = static_cast<int>(col);
            appendUtf8(drawing, ground.open[r][c] ? U'.' : CP437_UNICODE[rockGlyph(ground, r, c)]);
        }
        drawing += '\n';
    }
    return drawing;
}

TEST(WallGlyphsTest, WallsJoinAlongTheOpenGroundTheyEnclose) {
    struct Case {
        const char* name;
        // The array behind `rows` lives as long as `cases` only because each Case is initialised
        // in place as an aggregate. A constructor taking the list would leave it dangling.
        std::initializer_list<std::string_view> rows;
        std::string drawing;
    };
    // Diagonal contact counts too: in the last case the rock at row 1, column 1 meets open ground
    // only at row 2, column 2, yet is drawn as a corner, while row 0 meets none and stays blank.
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

TEST(WallGlyphsTest, EveryArmSetHasItsGlyph) {
    // Getting each set from 1 to 15 back from its glyph also proves that no two of them share one.
    // Zero is checked apart, as a post without arms.
    for (int arms = 1; arms < 16; ++arms) {
        EXPECT_EQ(wallArmsOf(wallGlyphFor(arms)), arms);
    }
    EXPECT_EQ(wallGlyphFor(0), WALL_CROSS);  // the post
    // A glyph that is no wall gives -1, which must be tested for before the result is used as arm
    // bits, since -1 has every bit set.
    EXPECT_EQ(wallArmsOf(FLOOR_GLYPH), -1);
    EXPECT_EQ(wallArmsOf(BLANK_GLYPH), -1);
}

}  // namespace
}  // namespace glyphcave::tools
