#include "cave/cave_generator.h"

#include <ostream>
#include <string>
#include <vector>

#include "levels/wall_joining.h"
#include "map_check/map_report.h"
#include "map_fixtures.h"

namespace glyphcave::tools {
namespace {

bool isOpen(uint8_t glyph) {
    return glyph == FLOOR_GLYPH || glyph == EXIT_GLYPH;
}

// The sides a tile's double strokes reach; a cross standing alone in the open is a post and
// reaches none. -1 for anything but a wall glyph.
int armsAt(const MapImage& image, int level, int row, int col) {
    // drawingFault also asks about cells just outside the level, at row or column -1 and
    // LEVEL_SIDE, so tileIn has to accept those.
    const uint8_t glyph = tileIn(image, row, col, level);
    if (glyph == WALL_CROSS && isOpen(tileIn(image, row - 1, col, level)) &&
        isOpen(tileIn(image, row + 1, col, level)) && isOpen(tileIn(image, row, col - 1, level)) &&
        isOpen(tileIn(image, row, col + 1, level))) {
        // Zero still counts as a wall, unlike -1. Taken as an ordinary cross, a post would have
        // four strokes running into open ground, and drawingFault would report them.
        return 0;
    }
    return wallArmsOf(glyph);
}

// What is wrong with the drawing of a level, or empty: floor is enclosed by walls, every
// wall touches open ground, strokes always meet a stroke from the other side, and a wall runs
// unbroken along the floor beside it.
std::string drawingFault(const MapImage& image, int level) {
    // Sides are numbered 0 up, 1 right, 2 down, 3 left, and the same number is the bit in the arms
    // mask. The opposite side is therefore (side + 2) % 4; changing the order here breaks the
    // match with wallArmsOf.
    constexpr int ROW_STEP[4] = {-1, 0, 1, 0};
    constexpr int COL_STEP[4] = {0, 1, 0, -1};
    auto at = [&](int row, int col) {
        return "level " + std::to_string(level) + ", row " + std::to_string(row) + ", column " +
               std::to_string(col) + ": ";
    };
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            const uint8_t glyph = tileIn(image, row, col, level);
            bool touchesOpen = false;
            // The nine cells include the diagonals, so floor needs walls at its corners too, and a
            // corner piece that touches floor only diagonally still counts as touching. The cell
            // itself is among them without effect: a wall is not open, and open ground passes the
            // test.
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const uint8_t near = tileIn(image, row + dr, col + dc, level);
                    touchesOpen |= isOpen(near);
                    if (isOpen(glyph) && !isOpen(near) && wallArmsOf(near) < 0) {
                        return at(row, col) + "open ground beside glyph " + std::to_string(near);
                    }
                }
            }
            // Open and blank cells have no strokes to follow; what is left must be a wall.
            if (isOpen(glyph) || glyph == BLANK_GLYPH) {
                continue;
            }
            const int arms = armsAt(image, level, row, col);
            if (arms < 0) {
                return at(row, col) + "glyph " + std::to_string(glyph) + " is no wall";
            }
            if (!touchesOpen) {
                return at(row, col) + "a wall away from all open ground";
            }
            for (int side = 0; side < 4; ++side) {
                const int nextRow = row + ROW_STEP[side];
                const int nextCol = col + COL_STEP[side];
                const int nextArms = armsAt(image, level, nextRow, nextCol);
                const bool stroke = arms & (1 << side);
                // The test for more than zero matters: -1 has every bit set and would seem to
                // answer any stroke. For side 1, right, the neighbour must have bit 3, left.
                const bool answer = nextArms > 0 && (nextArms & (1 << ((side + 2) % 4)));
                // Unequal either way is a fault: a stroke leading nowhere, or a neighbour's stroke
                // that this cell does not take up.
                if (stroke != answer) {
                    return at(row, col) + "a stroke that meets none, side " + std::to_string(side);
                }
                // Along a wall with open ground on the same side of both cells, they join.
                const int across = (side + 1) % 4;
                // The flanks are the two sides at right angles to the step: going right, side 1,
                // they are 2 and 0, below and above. By now stroke equals answer, so testing this
                // cell's stroke covers both.
                for (int flank : {across, (across + 2) % 4}) {
                    if (nextArms >= 0 &&
                        isOpen(
                            tileIn(image, row + ROW_STEP[flank], col + COL_STEP[flank], level)) &&
                        isOpen(tileIn(image, nextRow + ROW_STEP[flank], nextCol + COL_STEP[flank],
                                      level)) &&
                        !stroke) {
                        return at(row, col) + "a wall broken along the floor, side " +
                               std::to_string(side);
                    }
                }
            }
        }
    }
    // Only the first fault in row order is returned, so mending one may bring up the next.
    return "";
}

// Averages an int field over levels first to last, both included. The index is the level number,
// so the reports must start with level 0, and first must not exceed last, or the division may be
// by zero. Summing in a double keeps the fraction.
double mean(const std::vector<LevelReport>& checks, int first, int last, int LevelReport::*field) {
    double sum = 0;
    for (int level = first; level <= last; ++level) {
        sum += checks[static_cast<size_t>(level)].*field;
    }
    return sum / (last - first + 1);
}

// The values index the three counters in the test of differing levels, so they must stay 0, 1 and
// 2.
enum class Ground : uint8_t { OPEN, TIGHT, OTHER };

// Open ground: a quarter of the floor has floor all around. Tight: no such cell and many
// dead ends, as in a maze.
Ground groundOf(const LevelReport& check) {
    // Multiplying avoids losing the fraction: 25 open cells of 100 are just enough, 24 are not.
    if (check.openCells * 4 >= check.floorCells) {
        return Ground::OPEN;
    }
    return check.openCells == 0 && check.deadEnds >= 10 ? Ground::TIGHT : Ground::OTHER;
}

struct CaveCase {
    CaveKind kind;
    uint64_t seed;
};

// Serves both failure messages and test names, so the words must keep to letters, digits and
// underscores, as GoogleTest demands of names.
std::string kindName(CaveKind kind) {
    return kind == CaveKind::TUTORIAL ? "tutorial" : kind == CaveKind::ARENA ? "arena" : "default";
}

// GoogleTest finds this through the namespace of CaveCase; without it, a failing case would be
// shown as raw bytes.
void PrintTo(const CaveCase& cave, std::ostream* out) {
    *out << kindName(cave.kind) << " cave, seed " << cave.seed;
}

struct GeneratedCaveTest : ::testing::TestWithParam<CaveCase> {};

TEST_P(GeneratedCaveTest, EveryLevelKeepsThePromises) {
    const MapImage image = generateCave(GetParam().kind, GetParam().seed);
    // Stops here on a wrong size, since everything after it reads tiles out of these bytes.
    ASSERT_EQ(image.bytes.size(), static_cast<size_t>(MAP_FILE_BYTES));
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const LevelReport check = reportLevel(image, level);
        // Each finding is a failure of its own and does not stop the loop, so one run lists the
        // trouble of all levels.
        for (const Finding& finding : check.findings) {
            ADD_FAILURE() << "level " << level << ": " << finding.message;
        }
        EXPECT_GE(check.enemyCells, MIN_ENEMY_CELLS) << "level " << level;
        EXPECT_GE(check.floorTop, FLOOR_FIRST) << "level " << level;
        EXPECT_GE(check.floorLeft, FLOOR_FIRST) << "level " << level;
        EXPECT_LE(check.floorBottom, FLOOR_LAST) << "level " << level;
        EXPECT_LE(check.floorRight, FLOOR_LAST) << "level " << level;
        // Compared with the empty string rather than tested for emptiness, so that a failure
        // prints the fault and its place.
        EXPECT_EQ(drawingFault(image, level), "");
    }
}

TEST_P(GeneratedCaveTest, LevelsDifferAndDeeperWaysAreLongerAndTwistier) {
    const CaveKind kind = GetParam().kind;
    const MapImage image = generateCave(kind, GetParam().seed);
    std::vector<LevelReport> checks;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        checks.push_back(reportLevel(image, level));
    }
    const double nearSteps = mean(checks, 1, 30, &LevelReport::exitSteps);
    const double farSteps = mean(checks, 61, 90, &LevelReport::exitSteps);
    const double nearTurns = mean(checks, 1, 30, &LevelReport::exitTurns);
    const double farTurns = mean(checks, 61, 90, &LevelReport::exitTurns);
    if (kind == CaveKind::ARENA) {
        EXPECT_GT(farSteps, nearSteps);
    } else {
        EXPECT_GT(farSteps, 1.5 * nearSteps);
        EXPECT_GT(farTurns, 1.5 * nearTurns);
    }

    int grounds[3] = {};
    for (int level = 1; level <= LAST_LEVEL; ++level) {
        ++grounds[static_cast<int>(groundOf(checks[static_cast<size_t>(level)]))];
        bool same = true;
        for (int row = 0; row < LEVEL_SIDE && same; ++row) {
            for (int col = 0; col < LEVEL_SIDE && same; ++col) {
                same = tileIn(image, row, col, level) == tileIn(image, row, col, level - 1);
            }
        }
        EXPECT_FALSE(same) << "level " << level << " repeats the one before";
    }
    if (kind == CaveKind::ARENA) {
        EXPECT_EQ(grounds[static_cast<int>(Ground::OPEN)], LAST_LEVEL);
    } else {
        // The tutorial's mazes are braided into loops, so fewer of them count as tight.
        const int least = kind == CaveKind::TUTORIAL ? 4 : 10;
        for (int ground = 0; ground < 3; ++ground) {
            EXPECT_GE(grounds[ground], least) << "ground " << ground;
        }
    }
}

// The same average as mean, for double fields: a pointer to a double member cannot be passed where
// one to an int member is expected.
double meanOf(const std::vector<LevelReport>& checks, int first, int last,
              double LevelReport::*field) {
    double sum = 0;
    for (int level = first; level <= last; ++level) {
        sum += checks[static_cast<size_t>(level)].*field;
    }
    return sum / (last - first + 1);
}

TEST_P(GeneratedCaveTest, StartsGrowBusierWithDepthInTheDefaultCave) {
    const CaveKind kind = GetParam().kind;
    const MapImage image = generateCave(kind, GetParam().seed);
    std::vector<LevelReport> checks;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        checks.push_back(reportLevel(image, level));
        if (kind != CaveKind::ARENA && level >= FIRST_LEVEL) {
            EXPECT_LE(checks.back().waitingArrivals, level <= 10 ? 2.0 : 5.0) << "level " << level;
            if (level <= 10) {
                EXPECT_LE(checks.back().walkingArrivals, 12.0) << "level " << level;
            }
        }
    }
    const double waiting = meanOf(checks, 1, 90, &LevelReport::waitingArrivals);
    // Open ground is deadly: in an arena the enemies find a waiting player soon, on average
    // more than one in the first 10 s; in the tutorial hardly any do. The default cave starts
    // as quietly, then sends them to a waiting player from level 20 on, more the deeper.
    if (kind == CaveKind::ARENA) {
        EXPECT_GT(waiting, 1.0);
    } else if (kind == CaveKind::TUTORIAL) {
        EXPECT_LT(waiting, 0.5);
    } else {
        EXPECT_LT(meanOf(checks, 1, 10, &LevelReport::waitingArrivals), 0.5);
        const double middle = meanOf(checks, 20, 40, &LevelReport::waitingArrivals);
        EXPECT_GE(middle, 1.0);
        EXPECT_GT(meanOf(checks, 61, 89, &LevelReport::waitingArrivals), 1.2 * middle);
    }
}

TEST_P(GeneratedCaveTest, TheDefaultCaveEndsInTheLongestAndBusiestWay) {
    const CaveKind kind = GetParam().kind;
    if (kind != CaveKind::DEFAULT_CAVE) {
        EXPECT_NE(levelShape(kind, GetParam().seed, LAST_LEVEL), LevelShape::FINALE);
        return;
    }
    const MapImage image = generateCave(kind, GetParam().seed);
    EXPECT_EQ(levelShape(kind, GetParam().seed, LAST_LEVEL), LevelShape::FINALE);
    const LevelReport finale = reportLevel(image, LAST_LEVEL);
    for (int level = FIRST_LEVEL; level < LAST_LEVEL; ++level) {
        const LevelReport check = reportLevel(image, level);
        EXPECT_GT(finale.exitSteps, check.exitSteps) << "level " << level;
        EXPECT_GT(finale.walkingArrivals, check.walkingArrivals) << "level " << level;
        EXPECT_NE(levelShape(kind, GetParam().seed, level), LevelShape::FINALE);
    }
}

// The seeds include the largest 64-bit value, to cover the end of the range.
INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratedCaveTest,
    ::testing::Values(CaveCase{CaveKind::DEFAULT_CAVE, 1}, CaveCase{CaveKind::DEFAULT_CAVE, 2},
                      CaveCase{CaveKind::DEFAULT_CAVE, 3}, CaveCase{CaveKind::DEFAULT_CAVE, 4},
                      CaveCase{CaveKind::DEFAULT_CAVE, 5}, CaveCase{CaveKind::DEFAULT_CAVE, 1990},
                      CaveCase{CaveKind::DEFAULT_CAVE, 0xFFFFFFFFFFFFFFFFull},
                      CaveCase{CaveKind::TUTORIAL, 1}, CaveCase{CaveKind::TUTORIAL, 7},
                      CaveCase{CaveKind::ARENA, 1}, CaveCase{CaveKind::ARENA, 51}),
    [](const ::testing::TestParamInfo<CaveCase>& info) {
        // Gives names such as default_1990; a pair listed twice would give the same name twice,
        // which GoogleTest rejects.
        return kindName(info.param.kind) + "_" + std::to_string(info.param.seed);
    });

TEST(CaveGeneratorTest, TheSameSeedMakesTheSameCave) {
    const MapImage first = generateCave(CaveKind::DEFAULT_CAVE, 77);
    // Both caves are made in one process, so state carried over from one call to the next would
    // show up here as a difference.
    EXPECT_EQ(first.bytes, generateCave(CaveKind::DEFAULT_CAVE, 77).bytes);
    EXPECT_NE(first.bytes, generateCave(CaveKind::DEFAULT_CAVE, 78).bytes);
}

TEST(CaveGeneratorTest, TheTutorialIsGentlerThanTheDefaultCave) {
    std::vector<LevelReport> tutorial, cave;
    const MapImage tutorialImage = generateCave(CaveKind::TUTORIAL, 7);
    const MapImage caveImage = generateCave(CaveKind::DEFAULT_CAVE, 1990);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        tutorial.push_back(reportLevel(tutorialImage, level));
        cave.push_back(reportLevel(caveImage, level));
    }
    // The tutorial's average way must be less than half as long: with 20 steps, the default cave
    // needs more than 40.
    EXPECT_LT(2 * mean(tutorial, 1, 90, &LevelReport::exitSteps),
              mean(cave, 1, 90, &LevelReport::exitSteps));
    EXPECT_LT(mean(tutorial, 1, 10, &LevelReport::exitSteps), 12);
}

TEST(CaveGeneratorTest, ShippedCavesAreTheGeneratorsOwn) {
    for (const CaveRecipe& recipe : CAVE_RECIPES) {
        MapImage shipped;
        std::string error;
        ASSERT_TRUE(
            readMapImage(std::string(PROJECT_SOURCE_DIR) + "/" + recipe.path, shipped, error))
            << recipe.path << ": " << error;
        EXPECT_EQ(shipped.fileLength, static_cast<uint64_t>(MAP_FILE_BYTES)) << recipe.path;
        // Comparing inside EXPECT_TRUE keeps the map bytes out of the failure output, leaving the
        // advice on how to remake the file.
        EXPECT_TRUE(shipped.bytes == generateCave(recipe.kind, recipe.seed).bytes)
            << recipe.path << " differs from make_cave --kind " << recipe.name << "; remake it";
        // Starts at -1 so that the 0 expected below can only have been set by mapReport.
        int unplayable = -1;
        EXPECT_NE(mapReport(shipped, recipe.path, unplayable)
                      .find("summary: 90 of 90 levels playable (0 of them odd), 0 unplayable"),
                  std::string::npos);
        EXPECT_EQ(unplayable, 0);
    }
}

}  // namespace
}  // namespace glyphcave::tools
