#include "map_check/map_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "levels/seeded_random.h"
#include "map_fixtures.h"

namespace glyphcave::tools {
namespace {

using test::drawRows;
using test::fillFloor;

// The report test spells this number out as "level  5:" and counts on level 2 having no floor, so
// its texts go with this value.
constexpr int LEVEL = 5;

// An open hall over rows and columns 2..29 with the start in its top left corner and the
// exit in place of its bottom right cell: a level without any finding.
MapImage openHall() {
    MapImage image = blankMapImage();
    fillFloor(image, LEVEL, 2, 2, 29, 29);
    // Has to follow fillFloor, which would overwrite the exit with floor. The argument order
    // differs between the setters: row, column, level here, but level, row, column in setStartOf,
    // and mixed-up integers still compile.
    setTileIn(image, 29, 29, LEVEL, EXIT_GLYPH);
    setStartOf(image, LEVEL, 2, 2);
    return image;
}

// Keeps the order of the findings and any repeats, so comparing with an expected list also fixes
// their order and number.
std::vector<FindingKind> kindsOf(const LevelReport& check) {
    std::vector<FindingKind> kinds;
    for (const Finding& finding : check.findings) {
        kinds.push_back(finding.kind);
    }
    return kinds;
}

std::string messagesOf(const LevelReport& check) {
    std::string text;
    for (const Finding& finding : check.findings) {
        text += finding.message + "\n";
    }
    return text;
}

TEST(MapCheckTest, OpenHallWithAFarExitIsPlayableAndMeasured) {
    const LevelReport check = reportLevel(openHall(), LEVEL);
    EXPECT_TRUE(check.findings.empty()) << messagesOf(check);
    // The exit is not floor: 28 * 28 - 1 = 783. walkableCells leaves it out as well, although it
    // is reached.
    EXPECT_EQ(check.floorCells, 28 * 28 - 1);
    EXPECT_EQ(check.walkableCells, 28 * 28 - 1);
    EXPECT_EQ(check.exitGlyphs, 1);
    EXPECT_EQ(check.reachableExits, 1);
    // Rows and columns 6..29 lie outside the bands around row 2, column 2; the exit is no floor.
    EXPECT_EQ(check.enemyCells, 24 * 24 - 1);
    // 27 steps down from row 2 to row 29 and 27 across, the step onto the exit included.
    EXPECT_EQ(check.exitSteps, 27 + 27);
    EXPECT_EQ(check.exitTurns, 1);
    // Rows and columns 3..28 do not touch the rim of the hall; one less fits the cell at row 28,
    // column 28, which meets the exit corner to corner.
    EXPECT_EQ(check.openCells, 26 * 26 - 1);
    EXPECT_EQ(check.deadEnds, 0);
    EXPECT_EQ(check.floorTop, 2);
    EXPECT_EQ(check.floorRight, 29);
    // In the open the pursuit model brings enemies to a waiting player soon.
    EXPECT_GT(check.waitingArrivals, 5);
}

// The step onto the exit counts, and a turn is a change of direction between two steps. In the
// zigzag the way goes right, down, right, down, right, down: 6 steps with 5 turns.
TEST(MapCheckTest, WayAndTurnsFollowTheCorridor) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> rows;
        int steps, turns;
    };
    // With two exits the left one is 3 steps away and the right one 4, so 3 is expected. In the
    // open square the exit is 2 rows and 2 columns away: a shortest way has 4 steps, a staircase
    // turns 3 times and a way along two sides once, and the smaller number is reported.
    const Case cases[] = {
        {"straight", {"#######", "#@...^#", "#######"}, 4, 0},
        {"one bend", {"#####", "#@..#", "###.#", "###^#"}, 4, 1},
        {"zigzag", {"######", "#@.###", "##..##", "###..#", "####^#"}, 6, 5},
        {"the nearer of two exits", {"#########", "#^..@...^", "#########"}, 3, 0},
        {"the fewest turns among shortest ways", {"#####", "#@..#", "#...#", "#..^#"}, 4, 1},
        {"exit beside the start", {"####", "#@^#", "####"}, 1, 0},
    };
    for (const Case& c : cases) {
        // A fresh image for each case: drawRows replaces just the cells of its own picture, so an
        // exit from an earlier case could stay behind.
        MapImage image = blankMapImage();
        drawRows(image, LEVEL, 10, 10, c.rows);
        const LevelReport check = reportLevel(image, LEVEL);
        EXPECT_EQ(check.exitSteps, c.steps) << c.name;
        EXPECT_EQ(check.exitTurns, c.turns) << c.name;
    }
}

// Each case makes its change to a new openHall, which has no findings of its own, so what is
// reported comes from that change. The kinds are the complete list in report order, not a
// selection.
TEST(MapCheckTest, EveryFindingIsReportedWithItsWeight) {
    struct Case {
        const char* name;
        std::function<void(MapImage&)> change;
        std::vector<FindingKind> kinds;
        bool unplayable;
        std::string message;  // part of the first finding's message
    };
    // A start at row 40 has no floor beside it, so NO_REACHABLE_EXIT follows from it. The start on
    // the wall in row 1 can step down into row 2, which leaves it a mere warning. A level without
    // an exit glyph gets NO_EXIT_GLYPH alone, not both exit findings.
    const std::vector<Case> cases = {
        {"start below the grid",
         [](MapImage& image) { setStartOf(image, LEVEL, 40, 5); },
         {FindingKind::START_OFF_GRID, FindingKind::NO_REACHABLE_EXIT},
         true,
         "the start (row 40, column 5) lies outside rows and columns 0..31"},
        {"start on a wall beside the hall",
         [](MapImage& image) {
             // Row 1 lies outside the hall; drawing a wall there gives the start cell the glyph
             // 205 that the message quotes.
             drawRows(image, LEVEL, 1, 5, {"#"});
             setStartOf(image, LEVEL, 1, 5);
         },
         {FindingKind::START_NOT_FLOOR},
         false,
         "the start (row 1, column 5) holds glyph 205, not floor (249)"},
        {"no exit glyph",
         [](MapImage& image) { setTileIn(image, 29, 29, LEVEL, FLOOR_GLYPH); },
         {FindingKind::NO_EXIT_GLYPH},
         true,
         "no exit glyph (24) on the level"},
        {"exit out of reach",
         [](MapImage& image) {
             // The hall's own exit has to go, or it would stay reachable. The two new ones lie in
             // opposite corners of the grid, cut off from the floor, and bring out the plural
             // wording.
             setTileIn(image, 29, 29, LEVEL, FLOOR_GLYPH);
             setTileIn(image, 31, 31, LEVEL, EXIT_GLYPH);
             setTileIn(image, 0, 0, LEVEL, EXIT_GLYPH);
         },
         {FindingKind::NO_REACHABLE_EXIT},
         true,
         "2 exit glyphs, but none lies beside a cell the player can walk to"},
        {"exit only corner to corner with the floor",
         [](MapImage& image) {
             // Row 30, column 30 meets the hall only at the corner of row 29, column 29. Steps go
             // along rows and columns, so this does not count as beside.
             setTileIn(image, 29, 29, LEVEL, FLOOR_GLYPH);
             setTileIn(image, 30, 30, LEVEL, EXIT_GLYPH);
         },
         {FindingKind::NO_REACHABLE_EXIT},
         true,
         "1 exit glyph, but none"},
        {"floor in row 1",
         [](MapImage& image) { fillFloor(image, LEVEL, 1, 7, 1, 9); },
         {FindingKind::FLOOR_ON_EDGE},
         false,
         "floor in row 1 (3 cells, the first in column 7): sight reaches row 0"},
        {"floor in column 31",
         [](MapImage& image) { fillFloor(image, LEVEL, 4, 30, 4, 31); },
         {FindingKind::FLOOR_ON_EDGE},
         false,
         "floor in column 31 (1 cell, the first in row 4)"},
    };
    // In the last case the strip covers columns 30 and 31, but the message counts 1 cell, because
    // column 30 is no edge.
    for (const Case& c : cases) {
        MapImage image = openHall();
        c.change(image);
        const LevelReport check = reportLevel(image, LEVEL);
        EXPECT_EQ(kindsOf(check), c.kinds) << c.name << "\n" << messagesOf(check);
        EXPECT_EQ(isUnplayable(check), c.unplayable) << c.name;
        // Has to be an ASSERT: the next check reads findings[0], which an empty vector does not
        // have.
        ASSERT_FALSE(check.findings.empty()) << c.name;
        EXPECT_NE(check.findings[0].message.find(c.message), std::string::npos)
            << c.name << ": " << check.findings[0].message;
    }
}

TEST(MapCheckTest, FloorOnEachEdgeGetsItsOwnWarning) {
    MapImage image = openHall();
    // Only the first pair names its type; the braced ones after it take the same type from the
    // list.
    for (const auto& [row, col] :
         {std::pair{0, 10}, {1, 10}, {31, 10}, {10, 0}, {10, 1}, {10, 31}}) {
        setTileIn(image, row, col, LEVEL, FLOOR_GLYPH);
    }
    const LevelReport check = reportLevel(image, LEVEL);
    ASSERT_EQ(check.findings.size(), 6u) << messagesOf(check);
    EXPECT_FALSE(isUnplayable(check));
    const std::string text = messagesOf(check);
    // The blank at the end keeps "in row 1 " from matching a longer number such as 10.
    for (const char* edge : {"in row 0 ", "in row 1 ", "in row 31 ", "in column 0 ", "in column 1 ",
                             "in column 31 "}) {
        EXPECT_NE(text.find(std::string("floor ") + edge), std::string::npos) << edge;
    }
}

// Column 32 is one step outside the grid, but floor next to it can still be entered. The way takes
// 3 steps through columns 31, 30 and 29, then 23 down from row 5 to row 28, then 1 onto the exit:
// 27.
TEST(MapCheckTest, StartBesideTheGridCanStillWalkIn) {
    MapImage image = openHall();
    fillFloor(image, LEVEL, 5, 30, 5, 31);
    setStartOf(image, LEVEL, 5, 32);
    const LevelReport check = reportLevel(image, LEVEL);
    const std::vector<FindingKind> expected = {FindingKind::START_OFF_GRID,
                                               FindingKind::FLOOR_ON_EDGE};
    EXPECT_EQ(kindsOf(check), expected) << messagesOf(check);
    EXPECT_EQ(check.reachableExits, 1);
    EXPECT_EQ(check.exitSteps, 3 + 23 + 1);
}

TEST(MapCheckTest, AStartOffTheFloorTakesAnExitBesideIt) {
    MapImage image = blankMapImage();
    // A field of 20 by 20 cells far from the start offers 400 enemy cells, which keeps
    // FEW_ENEMY_CELLS out of the expected list.
    fillFloor(image, LEVEL, 10, 10, 29, 29);
    drawRows(image, LEVEL, 2, 2, {"###", "##^", "###"});
    setStartOf(image, LEVEL, 3, 3);  // on the wall
    const LevelReport check = reportLevel(image, LEVEL);
    const std::vector<FindingKind> expected = {FindingKind::START_NOT_FLOOR};
    EXPECT_EQ(kindsOf(check), expected) << messagesOf(check);
    EXPECT_EQ(check.exitSteps, 1);
    // The start counts as walkable even on a wall; the exit it reaches does not.
    EXPECT_EQ(check.walkableCells, 1);
}

TEST(MapCheckTest, EnemyCellsKeepOffTheBandsAndTheBorder) {
    MapImage image = blankMapImage();
    // The '@' puts the start at row 2, column 2, so its bands reach up to row 5 and column 5, and
    // this corridor adds no enemy cell.
    drawRows(image, LEVEL, 2, 2, {"@.^"});
    // Three rows or columns from the start are inside its band, four are not; rows and
    // columns 0 and 31 never take an enemy.
    fillFloor(image, LEVEL, 10, 5, 10, 30);  // 25 cells from column 6 on
    fillFloor(image, LEVEL, 12, 6, 12, 31);  // 25 cells up to column 30
    fillFloor(image, LEVEL, 5, 6, 5, 6);     // row 5: in the band
    LevelReport check = reportLevel(image, LEVEL);
    EXPECT_EQ(check.enemyCells, 50);
    // The strips lie apart from the start, so no enemy could ever come near him either.
    EXPECT_EQ(kindsOf(check),
              (std::vector{FindingKind::FEW_ENEMY_CELLS, FindingKind::ENEMIES_SHUT_OUT,
                           FindingKind::FLOOR_ON_EDGE}));
    EXPECT_NE(messagesOf(check).find("only 50 cells where enemies can be placed"),
              std::string::npos);
    EXPECT_FALSE(isUnplayable(check));  // the game parks the slots it cannot place
    // Row 6, column 6 is 4 away from the start both ways, so it counts: 50 + 1 = 51. The warning
    // about few cells ends between these two numbers.
    fillFloor(image, LEVEL, 6, 6, 6, 6);
    check = reportLevel(image, LEVEL);
    EXPECT_EQ(check.enemyCells, 51);
    EXPECT_EQ(kindsOf(check),
              (std::vector{FindingKind::ENEMIES_SHUT_OUT, FindingKind::FLOOR_ON_EDGE}));
}

// Checks relations that must hold whatever the bytes are: the start itself is walkable, reachable
// exits are some of the exit glyphs, enemy cells are some of the floor, and exitSteps is negative
// exactly when no exit is reachable.
TEST(MapCheckTest, AnyContentIsCheckedWithoutFault) {
    std::vector<MapImage> images;
    images.push_back(mapImageFromBytes(std::vector<uint8_t>(MAP_FILE_BYTES, 0xFF)));
    images.push_back(mapImageFromBytes(std::vector<uint8_t>(MAP_FILE_BYTES, FLOOR_GLYPH)));
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        Random random = seededRandom(seed, 0, 0);
        std::vector<uint8_t> bytes(MAP_FILE_BYTES);
        const uint8_t palette[] = {FLOOR_GLYPH, FLOOR_GLYPH, FLOOR_GLYPH, EXIT_GLYPH,
                                   0,           205,         31,          32};
        for (uint8_t& byte : bytes) {
            byte = palette[randomBelow(random, 8)];
        }
        // Replaces the start bytes that the palette loop filled. For the columns 32 of the 40
        // possible values lie on the grid, for the rows 32 of 256, so starts on and off the grid
        // can both turn up.
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            bytes[static_cast<size_t>(level)] = static_cast<uint8_t>(randomBelow(random, 40));
            bytes[static_cast<size_t>(RECORD_SIZE + level)] =
                static_cast<uint8_t>(randomBelow(random, 256));
        }
        images.push_back(mapImageFromBytes(bytes));
    }
    for (const MapImage& image : images) {
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            const LevelReport check = reportLevel(image, level);
            EXPECT_GE(check.walkableCells, 1);
            EXPECT_LE(check.reachableExits, check.exitGlyphs);
            EXPECT_LE(check.enemyCells, check.floorCells);
            EXPECT_EQ(check.exitSteps < 0, check.reachableExits == 0);
        }
        int unplayable = 0;
        EXPECT_NE(mapReport(image, "noise", unplayable).find("summary:"), std::string::npos);
    }
    // Floor everywhere, start at 255, 255: off the grid, every edge has floor.
    const LevelReport flooded = reportLevel(images[1], 7);
    // images[1] is filled with FLOOR_GLYPH, start bytes included, so its starts read as 249,
    // outside 0..31. front() shows that the start comes before the edges in the list.
    EXPECT_EQ(flooded.findings.front().kind, FindingKind::START_OFF_GRID);
}

// With 200 bytes there are 200 - 128 = 72 start rows, so levels 72..90 lack theirs. 6358 - 256 = 2
// * 2912 + 3 * 91 + 5: two full rows, three full columns of row 2, and levels 0..4 of column 3.
// 93366 is 93440 less two gaps of 37 bytes, the length of a file that leaves them out.
TEST(MapCheckTest, LengthWarningsSayWhatTheOffsetsMean) {
    struct Case {
        uint64_t length;
        // Texts the warning must contain; an empty list means that no warning may come at all.
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {MAP_FILE_BYTES, {}},
        {0, {"the file is empty", "every start at row 0, column 0 and every tile glyph 0"}},
        {50,
         {"50 bytes, 93390 short", "start columns of levels 50..90 are 0",
          "start rows of levels 0..90 are 0", "every tile is glyph 0"}},
        {200, {"start rows of levels 72..90 are 0", "every tile is glyph 0"}},
        {256 + 3 * 2912, {"on every level rows 3..31 are glyph 0"}},
        {6358,
         {"rows 3..31 and row 2 from column 4 on are glyph 0",
          "the cell in row 2, column 3 is glyph 0 on levels 5..90"}},
        {93439, {"1 short", "the cell in row 31, column 31 is glyph 0 on levels 90..90"}},
        {93366, {"without their 37-byte gaps", "offset 128", "offset 256", "74 bytes later"}},
        {100000, {"100000 bytes, 6560 more than 93440", "ignores every byte from offset 93440"}},
    };
    for (const Case& c : cases) {
        const std::string warning = lengthWarning(c.length);
        EXPECT_EQ(warning.empty(), c.parts.empty()) << c.length;
        for (const std::string& part : c.parts) {
            EXPECT_NE(warning.find(part), std::string::npos) << c.length << ": " << warning;
        }
        // The grid ends at column 31. When a file breaks off inside that column, as with 93439
        // bytes, the range after it is empty and must not be named.
        EXPECT_EQ(warning.find("column 32"), std::string::npos) << warning;
    }
}

TEST(MapCheckTest, ReportGoesLevelByLevelWithEveryFinding) {
    MapImage image = mapImageFromBytes({});
    // Replaces the bytes but not the file length of 0, so the report warns of an empty file and
    // still has a hall to measure.
    image.bytes = openHall().bytes;
    int unplayable = 0;
    const std::string report = mapReport(image, "short.map", unplayable);
    // The report covers levels 1..90, not level 0: level 5 is playable and the other 89 are blank.
    EXPECT_EQ(unplayable, 89);
    EXPECT_EQ(report.find("short.map:\n    warning: the file is empty"), 0u) << report;
    EXPECT_NE(report.find("level  1: UNPLAYABLE -- start row 0, column 0; no exit reachable; "
                          "0 floor, 0 enemy cells\n"
                          "    warning: the start (row 0, column 0) holds glyph 0, not floor"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("    unplayable: no exit glyph (24) on the level"), std::string::npos);
    EXPECT_NE(report.find("    warning: only 0 cells where enemies can be placed"),
              std::string::npos);
    EXPECT_NE(report.find("level  5: ok -- start row 2, column 2; exit 54 steps away, 1 turns; "
                          "783 floor, 575 enemy cells; enemies met:"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("level 90: UNPLAYABLE"), std::string::npos);
    EXPECT_EQ(report.find("level 91"), std::string::npos);
    EXPECT_EQ(report.find("level  0"), std::string::npos);
    EXPECT_NE(report.find("summary: 1 of 90 levels playable (0 of them odd), 89 unplayable\n"
                          "a game plays 1 level: level 2 has no floor, so the exit of level 1 "
                          "finishes the game\n"),
              std::string::npos);
}

TEST(MapCheckTest, LevelPictureShowsTheLevelAsText) {
    MapImage image = blankMapImage();
    drawRows(image, LEVEL, 0, 0, {"#####", "#@.^#", "#####"});
    const std::string picture = levelPicture(image, LEVEL);
    // The lines are cut out by their breaks, since a glyph such as ═ takes three bytes in UTF-8
    // and bytes do not count columns. 5 drawn cells and 27 blanks make 32 columns.
    EXPECT_EQ(std::count(picture.begin(), picture.end(), '\n'), 32);
    EXPECT_EQ(picture.substr(0, picture.find('\n')), "═════" + std::string(27, ' '));
    const size_t second = picture.find('\n') + 1;
    EXPECT_EQ(picture.substr(second, picture.find('\n', second) - second),
              "═☺∙↑═" + std::string(27, ' '));
}

struct MapReadTest : test::ScratchFolder {};

TEST_F(MapReadTest, FilesOfAnyLengthReadAsTheGameReadsThem) {
    // 200 bytes reach through the start rows of levels 0..71, at offsets 128..199. Level 71
    // therefore reads 7 and level 72 the 0 that fills the rest.
    std::string bytes(200, '\x07');
    MapImage image;
    std::string error;
    ASSERT_TRUE(readMapImage(write("short.map", bytes), image, error));
    EXPECT_EQ(image.fileLength, 200u);
    EXPECT_EQ(image.bytes.size(), static_cast<size_t>(MAP_FILE_BYTES));
    EXPECT_EQ(startRowOf(image, 71), 7);
    EXPECT_EQ(startRowOf(image, 72), 0);
    EXPECT_EQ(tileIn(image, 0, 0, 0), 0);

    ASSERT_TRUE(readMapImage(write("empty.map", ""), image, error));
    EXPECT_EQ(image.fileLength, 0u);

    std::string longer(100000, '\0');
    longer[256 + 5824 + 273 + 5] = 42;  // row 2, column 3, level 5
    // The first byte past the map: it must neither make the read fail nor shift a tile.
    longer[MAP_FILE_BYTES] = 1;
    ASSERT_TRUE(readMapImage(write("long.map", longer), image, error));
    EXPECT_EQ(image.fileLength, 100000u);
    EXPECT_EQ(tileIn(image, 2, 3, 5), 42);
}

TEST_F(MapReadTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    MapImage image;
    std::string error;
    EXPECT_FALSE(readMapImage(path("missing.map"), image, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(readMapImage(folder.string(), image, error));
    EXPECT_EQ(error, "not a regular file");
    // Opening a pipe for reading normally waits for a writer, and none comes here; a reader that
    // opened the path before looking at its kind could hang the test.
    ASSERT_EQ(mkfifo(path("pipe.map").c_str(), 0600), 0);
    EXPECT_FALSE(readMapImage(path("pipe.map"), image, error));
    EXPECT_EQ(error, "not a regular file");
}

TEST_F(MapReadTest, WrittenMapsHoldTheFullLength) {
    MapImage image = openHall();
    std::string error;
    ASSERT_TRUE(writeMapImage(path("hall.map"), image, error)) << error;
    const std::string bytes = read(path("hall.map"));
    // The next check reads offset 87348, so a shorter file has to stop the test here.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(MAP_FILE_BYTES));
    EXPECT_EQ(static_cast<uint8_t>(bytes[256 + 29 * 2912 + 29 * 91 + LEVEL]), EXIT_GLYPH);
    EXPECT_FALSE(writeMapImage(path("no/such/folder.map"), image, error));
}

}  // namespace
}  // namespace glyphcave::tools
