#include "play/sight.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "play/playfield_view.h"
#include "shell/colours.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

using Offset = std::pair<int, int>;  // row, column from the player
using OffsetSet = std::set<Offset>;
using Path = std::vector<Offset>;

struct SightTest : test::PlayTest {
    // A level of floor everywhere, 32 x 32, the player at (row, col) and around him the 7 x 7
    // picture `around`, if given, with its centre on his cell.
    void openFloor(int row, int col, std::initializer_list<std::string_view> around = {}) {
        test::fillCells(map, 1, 0, 0, 31, 31, FLOOR_GLYPH);
        test::drawRows(map, 1, row - 3, col - 3, around);
        test::putStart(map, 1, row, col);
        load(1);
    }
    // The 7 x 7 cells around the player as a picture: what `shown` holds in the legend of level
    // pictures, every other cell blank, the player's own cell '@' while it is not shown itself.
    static std::string pictureAround(int row, int col, const OffsetSet& shown) {
        return test::textPicture(row - 3, col - 3, 7, 7, [&](int r, int c) {
            return shown.count({r - row, c - col}) > 0 ? test::markOfGlyph(tileAt(r, c, 1))
                   : r == row && c == col              ? U'@'
                                                       : U' ';
        });
    }
    static OffsetSet seenOffsets(int row, int col) {
        OffsetSet cells;
        for (int r = 0; r < LEVEL_SIDE; ++r) {
            for (int c = 0; c < LEVEL_SIDE; ++c) {
                for (int level = 0; level < LEVEL_COUNT; ++level) {
                    if (seenAt(r, c, level)) {
                        EXPECT_EQ(level, 1);
                        cells.insert({r - row, c - col});
                    }
                }
            }
        }
        return cells;
    }
    // The cells drawLitCells paints on the work page, as offsets; each must show its tile.
    static OffsetSet litOffsets(int row, int col) {
        clearScreen();
        setColor(LIT_COLOUR);
        drawLitCells();
        OffsetSet cells;
        for (int r = 1; r <= SCREEN_ROWS; ++r) {
            for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
                if (test::readCell(page(1), r, c).foreground == LIT_COLOUR) {
                    EXPECT_TRUE(test::cellShows(page(1), r, c, tileAt(r, c, 1), LIT_COLOUR, 0))
                        << r << "," << c;
                    cells.insert({r - row, c - col});
                }
            }
        }
        return cells;
    }
};

// The 7 x 7 square around the player without its centre and corners, minus `hidden`.
OffsetSet sightShape(const OffsetSet& hidden = {}) {
    OffsetSet cells;
    for (int dr = -3; dr <= 3; ++dr) {
        for (int dc = -3; dc <= 3; ++dc) {
            bool corner = std::abs(dr) == 3 && std::abs(dc) == 3;
            if (!(dr == 0 && dc == 0) && !corner && !hidden.count({dr, dc})) {
                cells.insert({dr, dc});
            }
        }
    }
    return cells;
}

TEST_F(SightTest, The361RaysFollowTheFortyPaths) {
    const Path base[] = {
        {{1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {2, 0}, {3, 1}}, {{1, 0}, {2, 1}, {3, 1}},
        {{1, 1}, {2, 1}, {3, 2}}, {{1, 1}, {2, 1}, {2, 2}}, {{1, 1}, {1, 1}, {2, 2}},
    };
    std::set<Path> expected;
    for (const Path& path : base) {
        for (int mirrorRows = 0; mirrorRows < 2; ++mirrorRows) {
            for (int mirrorCols = 0; mirrorCols < 2; ++mirrorCols) {
                for (int swap = 0; swap < 2; ++swap) {
                    Path image;
                    for (auto [r, c] : path) {
                        int row = mirrorRows ? -r : r;
                        int col = mirrorCols ? -c : c;
                        image.push_back(swap ? Offset{col, row} : Offset{row, col});
                    }
                    expected.insert(image);
                }
            }
        }
    }
    ASSERT_EQ(expected.size(), 40u);
    std::set<Path> cast;
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        Path path;
        for (int step = 0; step < SIGHT_RADIUS; ++step) {
            path.push_back({sightRays.row[angle][step], sightRays.col[angle][step]});
        }
        cast.insert(path);
    }
    EXPECT_EQ(cast, expected);
    // 0 degrees runs down the screen, 90 to the right; the 30-degree step-1 column rounds to 0.
    EXPECT_EQ(sightRays.row[0][2], 3);
    EXPECT_EQ(sightRays.col[90][2], 3);
    EXPECT_EQ(sightRays.row[180][2], -3);
    EXPECT_EQ(sightRays.col[270][2], -3);
    EXPECT_EQ(sightRays.col[30][0], 0);
    EXPECT_EQ(sightRays.col[31][0], 1);
}

// The rays in the order they are cast, written out as the runs of angles that share a path.
// The order decides where the cells of row 0 and column 0 land: each is printed below or beside
// the glyph printed before it.
TEST_F(SightTest, RaysAreCastInTheOrderOfTheirAngles) {
    const struct {
        int firstAngle;
        Path path;
    } runs[] = {
        {0, {{1, 0}, {2, 0}, {3, 0}}},         {10, {{1, 0}, {2, 0}, {3, 1}}},
        {15, {{1, 0}, {2, 1}, {3, 1}}},        {31, {{1, 1}, {2, 1}, {3, 2}}},
        {34, {{1, 1}, {2, 1}, {2, 2}}},        {42, {{1, 1}, {1, 1}, {2, 2}}},
        {49, {{1, 1}, {1, 2}, {2, 2}}},        {57, {{1, 1}, {1, 2}, {2, 3}}},
        {61, {{0, 1}, {1, 2}, {1, 3}}},        {76, {{0, 1}, {0, 2}, {1, 3}}},
        {81, {{0, 1}, {0, 2}, {0, 3}}},        {100, {{0, 1}, {0, 2}, {-1, 3}}},
        {105, {{0, 1}, {-1, 2}, {-1, 3}}},     {121, {{-1, 1}, {-1, 2}, {-2, 3}}},
        {124, {{-1, 1}, {-1, 2}, {-2, 2}}},    {132, {{-1, 1}, {-1, 1}, {-2, 2}}},
        {139, {{-1, 1}, {-2, 1}, {-2, 2}}},    {147, {{-1, 1}, {-2, 1}, {-3, 2}}},
        {151, {{-1, 0}, {-2, 1}, {-3, 1}}},    {166, {{-1, 0}, {-2, 0}, {-3, 1}}},
        {171, {{-1, 0}, {-2, 0}, {-3, 0}}},    {190, {{-1, 0}, {-2, 0}, {-3, -1}}},
        {195, {{-1, 0}, {-2, -1}, {-3, -1}}},  {211, {{-1, -1}, {-2, -1}, {-3, -2}}},
        {214, {{-1, -1}, {-2, -1}, {-2, -2}}}, {222, {{-1, -1}, {-1, -1}, {-2, -2}}},
        {229, {{-1, -1}, {-1, -2}, {-2, -2}}}, {237, {{-1, -1}, {-1, -2}, {-2, -3}}},
        {241, {{0, -1}, {-1, -2}, {-1, -3}}},  {256, {{0, -1}, {0, -2}, {-1, -3}}},
        {261, {{0, -1}, {0, -2}, {0, -3}}},    {280, {{0, -1}, {0, -2}, {1, -3}}},
        {285, {{0, -1}, {1, -2}, {1, -3}}},    {301, {{1, -1}, {1, -2}, {2, -3}}},
        {304, {{1, -1}, {1, -2}, {2, -2}}},    {312, {{1, -1}, {1, -1}, {2, -2}}},
        {319, {{1, -1}, {2, -1}, {2, -2}}},    {327, {{1, -1}, {2, -1}, {3, -2}}},
        {331, {{1, 0}, {2, -1}, {3, -1}}},     {346, {{1, 0}, {2, 0}, {3, -1}}},
        {351, {{1, 0}, {2, 0}, {3, 0}}},
    };
    size_t run = 0;
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        if (run + 1 < std::size(runs) && runs[run + 1].firstAngle == angle) {
            ++run;
        }
        Path cast;
        for (int step = 0; step < SIGHT_RADIUS; ++step) {
            cast.push_back({sightRays.row[angle][step], sightRays.col[angle][step]});
        }
        EXPECT_EQ(cast, runs[run].path) << "angle " << angle;
    }
}

// Pictures of the 7 x 7 cells around the player: the level, and what he sees of it, which is
// also what drawLitCells shows.
struct WallCase {
    const char* name;
    std::initializer_list<std::string_view> level, seen;
    size_t reached;
};

TEST_F(SightTest, WallsHideWhatLiesBehindThemAndAreSeenThemselves) {
    const WallCase cases[] = {
        {"open floor",
         {".......", ".......", ".......", "...@...", ".......", ".......", "......."},
         {" ..... ", ".......", ".......", "...@...", ".......", ".......", " ..... "},
         44},
        {"wall below",
         {".......", ".......", ".......", "...@...", "...█...", ".......", "......."},
         {" ..... ", ".......", ".......", "...@...", "...█...", "... ...", " .   . "},
         40},
        {"wall below right",
         {".......", ".......", ".......", "...@...", "....█..", ".......", "......."},
         {" ..... ", ".......", ".......", "...@...", "....█..", ".....  ", " ....  "},
         41},
        {"walls right and below",
         {".......", ".......", ".......", "...@█..", "...█...", ".......", "......."},
         {" ..... ", ".......", "...... ", "...@█  ", "...█.. ", "... ...", " .   . "},
         36},
        {"walls all round",
         {".......", ".......", "..███..", "..█@█..", "..███..", ".......", "......."},
         {"       ", "       ", "  ███  ", "  █@█  ", "  ███  ", "       ", "       "},
         8},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        openFloor(15, 15, c.level);
        markSeen();
        const std::string expected = test::lines(c.seen);
        size_t marks = 0;
        test::forEachMark(-3, -3, c.seen, [&marks](int row, int col, char32_t mark) {
            marks += mark != U' ' && !(row == 0 && col == 0);
        });
        EXPECT_EQ(marks, c.reached);
        const OffsetSet seen = seenOffsets(15, 15);
        EXPECT_EQ(seen.size(), c.reached);  // and nothing beyond the picture
        EXPECT_EQ(pictureAround(15, 15, seen), expected);
        const OffsetSet lit = litOffsets(15, 15);
        EXPECT_EQ(lit.size(), c.reached);
        EXPECT_EQ(pictureAround(15, 15, lit), expected);
        markSeen();
        EXPECT_EQ(seenOffsets(15, 15), seen);
    }
}

TEST_F(SightTest, NothingIsSeenOrLitFromACellThatIsNotFloor) {
    const uint8_t tiles[] = {test::WALL, EXIT_GLYPH, 0};
    for (uint8_t tile : tiles) {
        SetUp();
        openFloor(15, 15);
        test::putTile(map, 15, 15, 1, tile);
        load(1);
        markSeen();
        EXPECT_TRUE(seenOffsets(15, 15).empty());
        EXPECT_TRUE(litOffsets(15, 15).empty());
    }
    // A start off the grid, as a map's start bytes allow, sees nothing either.
    SetUp();
    openFloor(15, 15);
    setPlayerCell(1, 200, 3);
    markSeen();
    EXPECT_TRUE(seenOffsets(200, 3).empty());
}

TEST_F(SightTest, RaysEndWhereTheyLeaveTheLevel) {
    const Offset starts[] = {{0, 0}, {5, 0}, {0, 31}, {31, 31}, {31, 15}, {15, 31}, {2, 1}};
    for (auto [row, col] : starts) {
        SCOPED_TRACE(testing::Message() << row << "," << col);
        SetUp();
        openFloor(row, col);
        markSeen();
        OffsetSet expected;
        for (auto [dr, dc] : sightShape()) {
            if (onGrid(row + dr, col + dc, 1)) {
                expected.insert({dr, dc});
            }
        }
        EXPECT_EQ(seenOffsets(row, col), expected);
    }
}

TEST_F(SightTest, WhatWasSeenStaysSeenAfterThePlayerMovesOn) {
    openFloor(15, 15);
    markSeen();
    setPlayerCell(1, 15, 25);
    markSeen();
    OffsetSet expected = sightShape();
    for (auto [dr, dc] : sightShape()) {
        expected.insert({dr, dc + 10});
    }
    EXPECT_EQ(seenOffsets(15, 15), expected);
}

}  // namespace
}  // namespace glyphcave

namespace glyphcave {
namespace {

// Every ray's every cell printed, as the rays are walked: what drawLitCells must look like.
// Gives the cells reached, which markSeen must mark.
std::set<std::pair<int, int>> printEveryReachedCell() {
    std::set<std::pair<int, int>> reached;
    int level = gameState.level;
    int playerRow = playerRowOn(level);
    int playerCol = playerColOn(level);
    if (!isFloor(playerRow, playerCol, level)) {
        return reached;
    }
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        for (int step = 0; step < SIGHT_RADIUS; ++step) {
            int row = playerRow + sightRays.row[angle][step];
            int col = playerCol + sightRays.col[angle][step];
            if (!onGrid(row, col, level)) {
                break;
            }
            reached.insert({row, col});
            locate(row, col);
            printGlyph(tileAt(row, col, level), END_LINE);
            if (!isFloor(row, col, level)) {
                break;
            }
        }
    }
    return reached;
}

using LitCellsTest = test::PlayTest;

// Also the cells marked: sight may walk each distinct path once where the order cannot show.
TEST_F(LitCellsTest, PageCursorAndMarksAreThoseOfWalkingEveryRayInFull) {
    uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        map = test::blankMap();
        test::openLevel(map, 1, 1, 1);
        for (int wall = 0; wall < 200; ++wall) {
            test::putTile(map, next() % 32, next() % 32, 1,
                          static_cast<uint8_t>('A' + next() % 20));
        }
        // Near the edges too, where row 0 and column 0 make the cursor matter.
        int row = static_cast<int>(next() % 32);
        int col = static_cast<int>(next() % 32);
        // And close around him, where a wall decides which paths go on.
        for (int wall = 0; wall < 14; ++wall) {
            int wallRow = std::clamp(row + static_cast<int>(next() % 7) - 3, 0, LEVEL_SIDE - 1);
            int wallCol = std::clamp(col + static_cast<int>(next() % 7) - 3, 0, LEVEL_SIDE - 1);
            test::putTile(map, wallRow, wallCol, 1, 'W');
        }
        test::putTile(map, row, col, 1, FLOOR_GLYPH);
        test::putStart(map, 1, row, col);
        load(1);

        resetTextScreenForTest();
        setColor(LIT_COLOUR, BLACK);
        locate(20, 50);
        std::set<std::pair<int, int>> reached = printEveryReachedCell();
        std::vector<uint32_t> expected(pagePicture(1), pagePicture(1) + SURFACE_PIXELS);
        TextScreen expectedScreen = textScreen;

        resetTextScreenForTest();
        setColor(LIT_COLOUR, BLACK);
        locate(20, 50);
        drawLitCells();
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pagePicture(1)));
        EXPECT_EQ(textScreen.cursorRow, expectedScreen.cursorRow);
        EXPECT_EQ(textScreen.cursorCol, expectedScreen.cursorCol);
        EXPECT_EQ(textScreen.pendingScroll, expectedScreen.pendingScroll);

        clearSeen();
        markSeen();
        std::set<std::pair<int, int>> marked;
        for (int r = 0; r < LEVEL_SIDE; ++r) {
            for (int c = 0; c < LEVEL_SIDE; ++c) {
                if (seenAt(r, c, 1)) {
                    marked.insert({r, c});
                }
            }
        }
        EXPECT_EQ(marked, reached);
    }
}

}  // namespace
}  // namespace glyphcave
