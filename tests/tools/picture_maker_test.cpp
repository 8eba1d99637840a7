#include "pictures/picture_maker.h"

#include <algorithm>
#include <string>

#include "map_fixtures.h"
#include "shell/colours.h"
#include "shell/pictures.h"
#include "support/shell_fixture.h"

namespace glyphcave::tools {
namespace {

using test::ScratchFolder;

std::string allProblems(const PictureResult& result) {
    std::string text;
    for (const std::string& problem : result.problems) {
        text += problem + "\n";
    }
    return text;
}

TEST(PictureMakerTest, TextBecomesGlyphsPaddedWithBlanks) {
    // A cell's offset is row * 100 + column, both from 0. CR LF ends the first line, the empty
    // line fills bytes 100..199, and the x after two blanks lands at 202.
    const PictureResult result = makePicture("A☺∙↑█⌂╔═╗\r\n\n  x");
    ASSERT_TRUE(result.problems.empty()) << allProblems(result);
    ASSERT_EQ(result.bytes.size(), static_cast<size_t>(ART_BYTES));
    const uint8_t first[] = {'A', 1, 249, 24, 219, 127, 201, 205, 187, ' '};
    EXPECT_TRUE(std::equal(first, first + 10, result.bytes.begin()));
    EXPECT_EQ(result.bytes[99], ' ');
    EXPECT_EQ(result.bytes[100], ' ');  // an empty line is a blank row
    EXPECT_EQ(result.bytes[202], 'x');
    EXPECT_TRUE(std::all_of(result.bytes.begin() + 203, result.bytes.end(),
                            [](uint8_t byte) { return byte == ' '; }));
    EXPECT_EQ(makePicture("").bytes, std::vector<uint8_t>(ART_BYTES, ' '));
}

TEST(PictureMakerTest, SourcesThatWouldMisdrawAreRefused) {
    struct Case {
        std::string source;
        std::string problem;
    };
    // A carriage return is accepted as part of a line end, but alone it is a control character.
    // The text with the zero byte needs its length 3, as a plain literal would end at the zero.
    // The bytes e2 95 begin a three-byte character that breaks off.
    const Case cases[] = {
        {"ab\tc", "line 1, column 3: control character U+0009"},
        {"ab\rc", "line 1, column 3: control character U+000D"},
        {std::string("a\0b", 3), "line 1, column 2: control character U+0000"},
        {"\n•", "line 2, column 1: U+2022 '•' would be byte 7: it beeps"},
        {"◘", "U+25D8 '◘' would be byte 8"},
        {"○", "U+25CB '○' would be byte 9"},
        {"◙", "U+25D9 '◙' would be byte 10"},
        {"♪", "U+266A '♪' would be byte 13"},
        {"→", "U+2192 '→' would be byte 26: the picture reader stops at it"},
        {"a\u00a0b", "line 1, column 2: no-break space (byte 255); use a plain blank"},
        {"x\xff", "line 1, column 2: not UTF-8"},
        {"\xe2\x95", "line 1, column 1: not UTF-8"},
        {"漢", "U+6F22 '漢' has no code page 437 glyph"},
        {std::string(101, 'x'), "line 1: longer than the picture's 100 columns"},
        {std::string(36, '\n') + "x", "line 37: the picture has only 36 rows"},
    };
    for (const Case& c : cases) {
        const PictureResult result = makePicture(c.source);
        EXPECT_TRUE(result.bytes.empty()) << c.problem;
        EXPECT_NE(allProblems(result).find(c.problem), std::string::npos)
            << "want: " << c.problem << "\ngot: " << allProblems(result);
    }
    // The limits themselves are allowed. After 36 line breaks the rest is empty and does not count
    // as a row 37.
    EXPECT_TRUE(makePicture(std::string(36, '\n')).problems.empty());
    EXPECT_TRUE(makePicture(std::string(100, 'x')).problems.empty());
}

TEST(PictureMakerTest, ShippedPicturesAreMadeFromTheirSources) {
    for (const PictureRecipe& recipe : PICTURE_RECIPES) {
        const std::string root = std::string(PROJECT_SOURCE_DIR) + "/";
        const std::string source = ScratchFolder::read(root + recipe.source);
        const std::string picture = ScratchFolder::read(root + recipe.path);
        const PictureResult made = makePicture(source);
        ASSERT_TRUE(made.problems.empty()) << recipe.source << "\n" << allProblems(made);
        // EXPECT_TRUE on the comparison keeps a mismatch from printing both pictures in full.
        EXPECT_TRUE(std::string(made.bytes.begin(), made.bytes.end()) == picture)
            << recipe.path << " differs from its source; remake it with make_picture";
        EXPECT_EQ(picture.size(), static_cast<size_t>(ART_BYTES));
        // These bytes belong to the characters refused in the cases above. The length 8 is needed
        // because one of them is zero. The cast through uint8_t below prints 255 rather than -1
        // where char is signed.
        for (const char byte : std::string("\x07\x08\x09\x0a\x0d\x1a\x00\xff", 8)) {
            EXPECT_EQ(picture.find(byte), std::string::npos)
                << recipe.path << " holds byte " << static_cast<int>(static_cast<uint8_t>(byte));
        }
        // Text made from the bytes must lead back to the same bytes.
        EXPECT_EQ(makePicture(pictureSource(made.bytes)).bytes, made.bytes) << recipe.path;
    }
}

// A map may end after any level, so the won picture speaks of the cave, not of how many levels
// it had.
TEST(PictureMakerTest, TheWonPictureNamesNoNumberOfLevels) {
    const std::string won = ScratchFolder::read(std::string(PROJECT_SOURCE_DIR) + "/data/WON.asc");
    for (const char* words : {"ninety", "90", "levels", "level "}) {
        EXPECT_EQ(won.find(words), std::string::npos) << words;
    }
    EXPECT_NE(won.find("the whole cave behind you"), std::string::npos);
}

struct TitlePictureTest : glyphcave::test::ShellTest {};

// The title screen prints its menu, instructions and score board over the picture; those
// places stay blank so the texts read cleanly.
TEST_F(TitlePictureTest, TheTitleLeavesTheMenuAndTheBoardsCalm) {
    loadArt(std::string(PROJECT_SOURCE_DIR) + "/data/KM.asc");
    // Set before drawing, because the cells below are compared as white on black.
    setColor(WHITE, BLACK);
    drawArt();
    const uint32_t* screen = page(1);
    struct Area {
        const char* name;
        int top, left, bottom, right;
    };
    // Screen rows and columns count from 1, and both ends belong to the area.
    const Area calm[] = {
        {"menu", 22, 3, 30, 16},
        {"instructions", 21, 69, 26, 100},
        {"score board", 28, 69, 35, 100},
    };
    for (const Area& area : calm) {
        for (int row = area.top; row <= area.bottom; ++row) {
            for (int col = area.left; col <= area.right; ++col) {
                EXPECT_TRUE(glyphcave::test::cellShows(screen, row, col, ' ', WHITE, BLACK))
                    << area.name << " at row " << row << ", column " << col;
            }
        }
    }
    // The name in block letters fills the top; picture row 2 is on screen row 1.
    int drawn = 0;
    // Each full block, glyph 219, adds 1; more than 150 of these 8 * 100 cells must be filled.
    for (int row = 3; row <= 10; ++row) {
        for (int col = 1; col <= 100; ++col) {
            drawn += glyphcave::test::cellShows(screen, row, col, 219, WHITE, BLACK);
        }
    }
    EXPECT_GT(drawn, 150) << glyphcave::test::rowText(screen, 5) << int(titleArt.glyphs[5][10]);
    // glyphs counts from 0, so glyphs[1] is picture row 2. As the picture sits one row higher on
    // the screen, its row 36 lands on row 35 and screen row 36 stays blank.
    EXPECT_EQ(glyphcave::test::readCell(screen, 1, 1).glyph, titleArt.glyphs[1][0]);
    EXPECT_TRUE(glyphcave::test::cellShows(screen, 36, 1, ' ', WHITE, BLACK));
}

}  // namespace
}  // namespace glyphcave::tools
