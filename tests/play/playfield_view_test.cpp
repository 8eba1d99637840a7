#include "play/playfield_view.h"

#include <cstring>
#include <vector>

#include "play/sight.h"
#include "shell/colours.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::rowText;

struct PlayfieldViewTest : test::PlayTest {
    static bool shows(int row, int col, uint8_t glyph, uint32_t colour) {
        return cellShows(page(0), row, col, glyph, colour, 0);
    }
    static bool black(int row, int col) { return shows(row, col, ' ', 0); }
};

TEST_F(PlayfieldViewTest, StatusLinesFollowTheLevelInTheRememberedColour) {
    struct StatusCase {
        uint8_t level, whips;
        int32_t score;
        const char *levelLine, *whipsLine, *scoreLine;
    };
    const StatusCase cases[] = {
        {7, 0, 0, "LEVEL =7", "WHIPS =0", "SCORE = 0"},
        {90, 100, 9000, "LEVEL =90", "WHIPS =100", "SCORE = 9000"},
        {1, 20, -5, "LEVEL =1", "WHIPS =20", "SCORE =-5"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.levelLine);
        SetUp();
        test::openLevel(map, c.level, 10, 10);
        load(c.level);
        gameState.whips = c.whips;
        gameState.score = c.score;
        drawPlayfield();
        EXPECT_EQ(rowText(page(0), 32, 1, 14),
                  std::string(c.levelLine).append(14 - strlen(c.levelLine), ' '));
        EXPECT_EQ(rowText(page(0), 33, 1, 14),
                  std::string(c.whipsLine).append(14 - strlen(c.whipsLine), ' '));
        EXPECT_EQ(rowText(page(0), 34, 1, 14),
                  std::string(c.scoreLine).append(14 - strlen(c.scoreLine), ' '));
        EXPECT_TRUE(shows(32, 1, 'L', REMEMBERED_COLOUR));
        EXPECT_TRUE(shows(34, 7, '=', REMEMBERED_COLOUR));
    }
}

TEST_F(PlayfieldViewTest, SeenCellsAreRememberedDimAndCellsInSightAreLit) {
    test::openLevel(map, 1, 10, 10);
    test::putTile(map, 10, 13, 1, 'A');  // within sight of 10, 10 but not of 10, 20
    load(1);
    drawPlayfield();
    EXPECT_TRUE(shows(10, 10, PLAYER_GLYPH, LIT_COLOUR));
    EXPECT_TRUE(shows(10, 13, 'A', LIT_COLOUR));
    EXPECT_TRUE(shows(7, 10, FLOOR_GLYPH, LIT_COLOUR));
    EXPECT_TRUE(black(7, 7));  // a corner of the square: never seen
    EXPECT_TRUE(black(10, 14));

    setPlayerCell(1, 10, 20);
    drawPlayfield();
    EXPECT_TRUE(shows(10, 13, 'A', REMEMBERED_COLOUR));
    EXPECT_TRUE(shows(7, 10, FLOOR_GLYPH, REMEMBERED_COLOUR));
    // Sight never marks the player's own cell, so his old one is still unseen.
    EXPECT_TRUE(black(10, 10));
    EXPECT_TRUE(shows(10, 20, PLAYER_GLYPH, LIT_COLOUR));
    EXPECT_TRUE(shows(10, 17, FLOOR_GLYPH, LIT_COLOUR));
    EXPECT_TRUE(black(10, 15));

    // Drawing again with nothing changed gives the same picture.
    std::vector<uint32_t> before(page(0), page(0) + SURFACE_PIXELS);
    drawPlayfield();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), page(0)));
}

TEST_F(PlayfieldViewTest, ThePlayersCellShowsItsTileOnlyOnceSeenFromAnother) {
    test::openLevel(map, 1, 10, 10);
    load(1);
    drawPlayfield();
    setPlayerCell(1, 10, 11);
    drawPlayfield();
    EXPECT_TRUE(shows(10, 10, FLOOR_GLYPH, LIT_COLOUR));
    EXPECT_TRUE(shows(10, 11, PLAYER_GLYPH, LIT_COLOUR));
    setPlayerCell(1, 10, 20);
    drawPlayfield();
    EXPECT_TRUE(shows(10, 11, FLOOR_GLYPH, REMEMBERED_COLOUR));  // seen from 10, 10 before
}

TEST_F(PlayfieldViewTest, EnemiesAreDrawnOnSeenCellsOnly) {
    test::openLevel(map, 1, 10, 10);
    load(1);
    drawPlayfield();  // sees the square around 10, 10
    setPlayerCell(1, 10, 20);
    putEnemy(0, 8, 9, 'a');    // remembered, out of sight
    putEnemy(1, 20, 20, 'b');  // never seen
    putEnemy(2, 11, 21, 'c');  // next to the player
    putEnemy(3, 13, 14, 'd');  // never seen, between the two squares
    drawPlayfield();
    EXPECT_TRUE(shows(8, 9, 'a', ENEMY_COLOUR));
    EXPECT_TRUE(black(20, 20));
    EXPECT_TRUE(shows(11, 21, 'c', ENEMY_COLOUR));
    EXPECT_TRUE(black(13, 14));
    // The parked slots at (0, 0) are not drawn while that cell is unseen: nothing else in red.
    int red = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
            red += test::readCell(page(0), row, col).foreground == ENEMY_COLOUR;
        }
    }
    EXPECT_EQ(red, 2);

    // An enemy on the player's seen cell covers the player glyph.
    putEnemy(4, 10, 21, 'e');  // seen from 10, 20
    setPlayerCell(1, 10, 21);
    drawPlayfield();
    EXPECT_TRUE(shows(10, 21, 'e', ENEMY_COLOUR));
}

TEST_F(PlayfieldViewTest, NothingIsLitFromACellThatIsNotFloor) {
    test::openLevel(map, 1, 10, 10);
    test::putTile(map, 10, 10, 1, test::WALL);
    load(1);
    putEnemy(0, 10, 11, 'a');
    drawPlayfield();
    EXPECT_TRUE(shows(10, 10, PLAYER_GLYPH, LIT_COLOUR));
    EXPECT_TRUE(black(10, 11));
    EXPECT_TRUE(black(9, 9));
    EXPECT_EQ(rowText(page(0), 32, 1, 8), "LEVEL =1");
}

TEST_F(PlayfieldViewTest, CellsOfRow31AndColumn31ShowOnlyWhileLit) {
    test::fillCells(map, 1, 0, 0, 31, 31, FLOOR_GLYPH);
    test::putTile(map, 31, 29, 1, 'R');
    test::putTile(map, 29, 31, 1, 'C');
    test::putStart(map, 1, 29, 29);
    load(1);
    drawPlayfield();
    EXPECT_TRUE(shows(31, 29, 'R', LIT_COLOUR));
    EXPECT_TRUE(shows(29, 31, 'C', LIT_COLOUR));
    setPlayerCell(1, 20, 20);
    drawPlayfield();
    EXPECT_TRUE(seenAt(31, 29, 1));
    EXPECT_TRUE(seenAt(29, 31, 1));
    EXPECT_TRUE(black(31, 29));
    EXPECT_TRUE(black(29, 31));
    EXPECT_TRUE(shows(30, 29, FLOOR_GLYPH, REMEMBERED_COLOUR));
    EXPECT_TRUE(shows(29, 30, FLOOR_GLYPH, REMEMBERED_COLOUR));
}

TEST_F(PlayfieldViewTest, AColumnZeroCellLandsInColumnOneOfItsRow) {
    // locate with column 0 keeps the column that the last line break left: column 1.
    test::fillCells(map, 1, 0, 0, 31, 31, FLOOR_GLYPH);
    test::putTile(map, 5, 0, 1, 'Z');
    test::putStart(map, 1, 5, 2);
    load(1);
    drawPlayfield();
    EXPECT_TRUE(shows(5, 1, FLOOR_GLYPH, LIT_COLOUR));  // the rays' last print there is (5, 1)
    setPlayerCell(1, 20, 20);
    drawPlayfield();
    EXPECT_TRUE(shows(5, 1, FLOOR_GLYPH, REMEMBERED_COLOUR));  // the later print wins
    // With column 1 never seen, the column-0 tile is what the player finds there.
    SetUp();
    test::fillCells(map, 1, 0, 0, 31, 31, FLOOR_GLYPH);
    test::putTile(map, 5, 0, 1, 'Z');
    test::putStart(map, 1, 20, 20);
    load(1);
    markCellSeen(5, 0, 1);
    drawPlayfield();
    EXPECT_TRUE(shows(5, 1, 'Z', REMEMBERED_COLOUR));
}

}  // namespace
}  // namespace glyphcave
