/*
 * Exercises where enemies start on a level and how they chase the player, one step for each
 * moveEnemies call. Tests draw a level into the map bytes, load it, and then set up slots in the
 * shared enemy table. placeEnemies is compared with a second working of the same rules fed by the
 * standard Mersenne Twister, then tried on its bands, blocked cells and levels with too few cells.
 * The chase tests cover the choice of axis, barred steps and the order of slots. Cell (0, 0) means
 * parked, a place that many slots may share.
 */
#include "play/enemies.h"

#include <cstdlib>
#include <initializer_list>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/clock_random.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

using Cell = std::pair<int, int>;  // row, column

// The standard library's MT19937, its 624 words filled from the seed by the game's own rule and
// loaded through the stream operator; the trailing 624 asks for a full regeneration first.
std::mt19937 referenceSource(uint32_t seed) {
    // Unsigned arithmetic wraps at 32 bits, which is part of the rule. Seed 1 gives the words 1,
    // 1015568748 and so on; seed 0 gives 0, 1013904223 and so on.
    uint32_t word = seed;
    std::stringstream text;
    for (int i = 0; i < MT_WORDS; ++i) {
        text << word << ' ';
        word = word * 1664525u + 1013904223u;
    }
    text << MT_WORDS;
    std::mt19937 engine;
    text >> engine;
    return engine;
}

// One 32-bit draw divided by 2^32, so the result is at least 0 and below 1. Times 20 it truncates
// to an index from 0 to 19; times 30, plus 1, it gives a row or column from 1 to 30.
double unitFrom(std::mt19937& engine) {
    return engine() / 4294967296.0;
}

struct EnemiesTest : test::PlayTest {
    static Cell slotCell(int slot) {
        return {enemyTable.enemyRow[slot], enemyTable.enemyCol[slot]};
    }
    static std::set<Cell> suitableCells(int playerRow, int playerCol) {
        std::set<Cell> cells;
        for (int row = 1; row <= 30; ++row) {
            for (int col = 1; col <= 30; ++col) {
                if (std::abs(row - playerRow) > SPAWN_BAND &&
                    std::abs(col - playerCol) > SPAWN_BAND && isFloor(row, col, gameState.level)) {
                    cells.insert({row, col});
                }
            }
        }
        return cells;
    }
};

// The placement worked out again from the reference draws, on a copy of the table.
EnemyTable expectedPlacement(std::mt19937& engine, EnemyTable table, int playerRow, int playerCol,
                             int level) {
    // Slots are filled in order on one table, so each slot sees the new cells of earlier slots and
    // the old cells of those still to come.
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        // The glyph takes one draw, ahead of the candidates; a rejected cell does not draw it
        // again.
        table.enemyGlyph[slot] = EnemyGlyphChoices[static_cast<int>(unitFrom(engine) * 20)];
        while (true) {
            // The column is drawn before the row. Swapping them would use as many draws but land
            // on other cells.
            int col = static_cast<int>(unitFrom(engine) * 30) + 1;
            int row = static_cast<int>(unitFrom(engine) * 30) + 1;
            bool free = true;
            for (int other = 0; other < ENEMY_SLOTS; ++other) {
                // A slot's own old cell does not block it, so it may be placed there again.
                free = free && (other == slot || table.enemyCol[other] != col ||
                                table.enemyRow[other] != row);
            }
            if (std::abs(col - playerCol) > 3 && std::abs(row - playerRow) > 3 &&
                isFloor(row, col, level) && free) {
                table.enemyCol[slot] = static_cast<uint8_t>(col);
                table.enemyRow[slot] = static_cast<uint8_t>(row);
                break;
            }
        }
    }
    return table;
}

TEST_F(EnemiesTest, PlacementDrawsAreThoseOfAnIndependentMersenneTwister) {
    const uint32_t seeds[] = {1, 0, 20240601, 0xFFFFFFFFu};
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        SetUp();
        test::openLevel(map, 4, 9, 20);
        test::fillCells(map, 4, 20, 1, 22, 30, test::WALL);  // walls that reject candidates
        load(4);
        seedRandom(seed);
        // Old positions from a previous level, and parked slots, in some of the slots.
        putEnemy(10, 2, 2);
        putEnemy(40, 25, 5);
        putEnemy(50, 30, 30);
        std::mt19937 reference = referenceSource(seed);
        // Worked out before placeEnemies runs, since the old positions in enemyTable take part and
        // the call overwrites them.
        EnemyTable expected = expectedPlacement(reference, enemyTable, 9, 20, 4);
        placeEnemies();
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            ASSERT_EQ(enemyTable.enemyGlyph[slot], expected.enemyGlyph[slot]) << slot;
            ASSERT_EQ(slotCell(slot), Cell(expected.enemyRow[slot], expected.enemyCol[slot]))
                << slot;
        }
        EXPECT_EQ(randomUnit(), unitFrom(reference));  // not one draw more or less
    }
}

struct BandCase {
    int playerRow, playerCol;
    int lowRow, highRow, lowCol, highCol;  // where every enemy must start
};

TEST_F(EnemiesTest, EnemiesStartOnDistinctFreeFloorOutsideBothBands) {
    // A limit is the player's place plus or minus 4, the first distance outside the band: 2 gives
    // 6 and up, 29 gives 25 and down. At 15 both sides remain, so the range is 1 to 30. Row 200 is
    // too far off to bar any row.
    const BandCase cases[] = {{15, 15, 1, 30, 1, 30},
                              {2, 2, 6, 30, 6, 30},
                              {29, 29, 1, 25, 1, 25},
                              {200, 3, 1, 30, 7, 30}};
    for (const BandCase& c : cases) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << c.playerRow << "," << c.playerCol << " seed " << seed);
            SetUp();
            test::openLevel(map, 1, 15, 15);
            test::putTile(map, 8, 8, 1, EXIT_GLYPH);
            test::fillCells(map, 1, 25, 20, 26, 30, test::WALL);
            load(1);
            setPlayerCell(1, c.playerRow, c.playerCol);
            seedRandom(seed);
            putEnemy(3, 0, 0);  // parked by the whip on the level before
            placeEnemies();
            std::set<Cell> cells;
            for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
                auto [row, col] = slotCell(slot);
                cells.insert({row, col});
                EXPECT_TRUE(isFloor(row, col, 1)) << row << "," << col;
                EXPECT_GT(std::abs(row - c.playerRow), 3);
                EXPECT_GT(std::abs(col - c.playerCol), 3);
                EXPECT_TRUE(row >= c.lowRow && row <= c.highRow) << row;
                EXPECT_TRUE(col >= c.lowCol && col <= c.highCol) << col;
            }
            EXPECT_EQ(cells.size(), 51u);
        }
    }
}

TEST_F(EnemiesTest, ADistanceOfThreeIsInsideTheBandAndFourIsOutside) {
    // Floor only on columns 11, 12, 18, 19 and rows 11, 12, 18, 19 around a player at 15, 15.
    test::fillCells(map, 1, 0, 0, 31, 31, test::WALL);
    for (int line : {11, 12, 18, 19}) {
        test::fillCells(map, 1, 1, line, 30, line, FLOOR_GLYPH);
        test::fillCells(map, 1, line, 1, line, 30, FLOOR_GLYPH);
    }
    test::putStart(map, 1, 15, 15);
    load(1);
    placeEnemies();
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        auto [row, col] = slotCell(slot);
        EXPECT_TRUE(col == 11 || col == 19 || row == 11 || row == 19) << row << "," << col;
        EXPECT_TRUE(col != 12 && col != 18 && row != 12 && row != 18) << row << "," << col;
    }
}

// A level with exactly `count` suitable cells: the first ones, row by row, of the corner region
// below and right of a player at 2, 2.
std::vector<Cell> suitableRun(test::MapBytes& map, int count) {
    test::fillCells(map, 1, 0, 0, 31, 31, test::WALL);
    test::fillCells(map, 1, 1, 1, 5, 30, FLOOR_GLYPH);  // the player's band: floor, unsuitable
    test::fillCells(map, 1, 1, 1, 30, 5, FLOOR_GLYPH);
    test::putStart(map, 1, 2, 2);
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i) {
        // Fills 25 columns a row, starting at row 6: cell 0 is (6, 6), cell 24 is (6, 30) and cell
        // 25 is (7, 6). The nearest is 4 from the player both ways, just outside the bands.
        Cell cell{6 + i / 25, 6 + i % 25};
        test::putTile(map, cell.first, cell.second, 1, FLOOR_GLYPH);
        cells.push_back(cell);
    }
    return cells;
}

// The predicate the map checker and the tools count enemy cells with.
TEST(EnemyStartArea, KeepsToRowsAndColumnsOneToThirtyAndOffBothBands) {
    // Both distances must exceed 3, so (18, 19) fails on its row alone with the player at (15,
    // 15). Rows and columns 0 and 31 fail even at 10 or more from the player both ways. A player
    // at (255, 255) bars nothing.
    struct Case {
        int row, col, playerRow, playerCol;
        bool allowed;
    } cases[] = {{19, 19, 15, 15, true},  {18, 19, 15, 15, false}, {19, 11, 15, 15, true},
                 {12, 19, 15, 15, false}, {6, 6, 2, 2, true},      {5, 30, 2, 2, false},
                 {1, 1, 29, 29, true},    {25, 26, 29, 29, false}, {0, 20, 10, 10, false},
                 {31, 20, 10, 10, false}, {20, 0, 10, 10, false},  {20, 31, 10, 10, false},
                 {30, 30, 255, 255, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(inEnemyStartArea(c.row, c.col, c.playerRow, c.playerCol), c.allowed)
            << c.row << "," << c.col << " with the player at " << c.playerRow << "," << c.playerCol;
    }
}

TEST_F(EnemiesTest, OldPositionsOfLaterSlotsBlockTheirCellsForEarlierSlots) {
    std::vector<Cell> cells = suitableRun(map, 51);
    load(1);
    // Slots 0..49 can never take slot 50's old cell, so with exactly 51 cells it is left for 50.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        seedRandom(seed);
        putEnemy(50, cells[17].first, cells[17].second);
        placeEnemies();
        // Its own old cell, cells[17] at (6, 23), is open to slot 50 alone, and the others have
        // filled the remaining 50.
        EXPECT_EQ(slotCell(50), cells[17]);
        std::set<Cell> taken;
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            taken.insert(slotCell(slot));
        }
        EXPECT_EQ(taken, std::set<Cell>(cells.begin(), cells.end()));
    }
}

struct ShortLevelCase {
    const char* name;
    int suitable;
    int oldSlot;  // a slot standing on the first suitable cell before the placement, or -1
    std::vector<int> placed;
};

TEST_F(EnemiesTest, ALevelWithFewerThan51CellsParksTheSlotsLeftWithout) {
    std::vector<int> firstTen;
    for (int slot = 0; slot < 10; ++slot) {
        firstTen.push_back(slot);
    }
    // Cells go out in slot order, so ten cells serve slots 0 to 9. A lone cell that is some slot's
    // old place is closed to the slots before it, which are parked, and is taken again by the time
    // the later ones look.
    const ShortLevelCase cases[] = {
        {"no cell", 0, -1, {}},
        {"ten cells", 10, -1, firstTen},
        {"one cell held by the last slot", 1, 50, {50}},
        {"one cell held by slot 20", 1, 20, {20}},
        {"fifty cells", 50, -1, {}},
    };
    for (const ShortLevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<Cell> cells = suitableRun(map, c.suitable);
        load(1);
        // (30, 30) is wall here, so it blocks no suitable cell, and a slot left standing there
        // would show up in the set compared below.
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            putEnemy(slot, 30, 30);  // old positions off this level's floor
        }
        if (c.oldSlot >= 0) {
            putEnemy(c.oldSlot, cells[0].first, cells[0].second);
        }
        placeEnemies();
        std::set<Cell> taken;
        int parked = 0;
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            EXPECT_NE(enemyTable.enemyGlyph[slot], 'E') << slot;  // every slot drew its glyph
            if (slotCell(slot) == Cell{0, 0}) {
                ++parked;
            } else {
                EXPECT_TRUE(taken.insert(slotCell(slot)).second);
            }
        }
        EXPECT_EQ(taken, std::set<Cell>(cells.begin(), cells.end()));
        EXPECT_EQ(parked, 51 - c.suitable);
        for (int slot : c.placed) {
            EXPECT_NE(slotCell(slot), Cell(0, 0)) << slot;
        }
    }
}

TEST_F(EnemiesTest, ASlotWithNoCellLeftDrawsItsGlyphAndNoCandidate) {
    suitableRun(map, 0);
    load(1);
    seedRandom(77);
    std::mt19937 reference = referenceSource(77);
    placeEnemies();
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        EXPECT_EQ(enemyTable.enemyGlyph[slot],
                  EnemyGlyphChoices[static_cast<int>(unitFrom(reference) * 20)]);
        EXPECT_EQ(slotCell(slot), Cell(0, 0));
    }
    // After 51 glyph draws both sources must stand at the same place; a single candidate draw
    // would put them out of step.
    EXPECT_EQ(randomUnit(), unitFrom(reference));
}

struct ChaseCase {
    const char* name;
    Cell player, enemy, after;
};

TEST_F(EnemiesTest, EachEnemyClosesItsLargerDistanceColumnsFirstOnATie) {
    // From (8, 2) towards (10, 10) the distances are 2 rows and 8 columns, so the column moves to
    // 3. From (7, 7) both are 3 and the column wins. On the player's own cell both are 0, again a
    // tie, and a column distance of 0 steps right, to (10, 11).
    const ChaseCase cases[] = {
        {"same row, left", {10, 10}, {10, 5}, {10, 6}},
        {"same row, right", {10, 10}, {10, 15}, {10, 14}},
        {"same column, above", {10, 10}, {5, 10}, {6, 10}},
        {"same column, below", {10, 10}, {15, 10}, {14, 10}},
        {"tie above left", {10, 10}, {7, 7}, {7, 8}},
        {"tie above right", {10, 10}, {7, 13}, {7, 12}},
        {"tie below left", {4, 6}, {7, 3}, {7, 4}},
        {"tie below right", {10, 10}, {13, 13}, {13, 12}},
        {"columns farther, above left", {10, 10}, {8, 2}, {8, 3}},
        {"rows farther, above left", {10, 10}, {2, 8}, {3, 8}},
        {"rows farther, below right", {10, 10}, {18, 13}, {17, 13}},
        {"columns farther, above right", {10, 10}, {8, 19}, {8, 18}},
        {"rows farther, below left", {10, 10}, {20, 8}, {19, 8}},
        {"next to the player", {10, 10}, {10, 9}, {10, 10}},
        {"on the player's cell", {10, 10}, {10, 10}, {10, 11}},
    };
    for (const ChaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        test::openLevel(map, 2, c.player.first, c.player.second);
        load(2);
        putEnemy(7, c.enemy.first, c.enemy.second);
        moveEnemies();
        EXPECT_EQ(slotCell(7), c.after);
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            if (slot != 7) {
                EXPECT_EQ(slotCell(slot), Cell(0, 0));  // parked, walled in
            }
        }
    }
}

// Pictures of rows 7..10, columns 7..10: slot 0 above left of the player, the cell it would
// step to barred, and a wall below that cell which keeps a slot standing there where it is.
TEST_F(EnemiesTest, ABarredStepIsNotReplacedByTheOtherAxis) {
    struct Barrier {
        const char* name;
        std::initializer_list<std::string_view> rows;
    };
    // Slot 0 at (7, 7) is 3 away both ways, so it tries (7, 8) and finds it barred; (8, 7) is open
    // but must not be used instead. In the last picture slot 1 at (7, 8) is 3 rows and 2 columns
    // away, so it tries (8, 8) and meets the wall.
    const Barrier barriers[] = {
        {"wall", {"0█..", ".█..", "....", "...@"}},
        {"exit", {"0^..", ".█..", "....", "...@"}},
        {"blank", {"0o..", ".█..", "....", "...@"}},
        {"another slot", {"01..", ".█..", "....", "...@"}},
    };
    for (const Barrier& b : barriers) {
        SCOPED_TRACE(b.name);
        SetUp();
        test::openLevel(map, 1, 10, 10);
        load(1);
        drawPlay(7, 7, b.rows);
        for (int step = 0; step < 3; ++step) {
            moveEnemies();
            EXPECT_EQ(playText(7, 7, 4, 4), test::lines(b.rows));
        }
    }
}

// Row 10 from column 3, before and after one step towards the player at column 10.
TEST_F(EnemiesTest, SlotsMoveInTurnAndSeeTheNewCellsOfEarlierSlots) {
    struct Case {
        const char* name;
        std::string_view before, after;
    };
    // In the first case slot 0 at column 3 wants column 4 while slot 1 still stands there; slot 1
    // then moves on to 5. In the second, slot 0 leaves column 4 before slot 1's turn, so slot 1
    // can follow.
    const Case cases[] = {
        {"slot 0 is barred by slot 1's old cell", "01.....@", "0.1....@"},
        {"slot 1 steps into slot 0's old cell", "10.....@", ".10....@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        test::openLevel(map, 1, 10, 10);
        load(1);
        drawPlay(10, 3, {c.before});
        moveEnemies();
        EXPECT_EQ(playText(10, 3, 1, 8), test::lines({c.after}));
    }
}

TEST_F(EnemiesTest, ParkedSlotsStepOutOneAtATimeWhenTheCornerOpens) {
    struct CornerCase {
        const char* name;
        Cell player;
        uint8_t right, below;  // tiles of (0, 1) and (1, 0)
        Cell moved;            // where slot 1 goes; every later slot stays parked
    };
    // From (0, 0) to (10, 12) the columns are farther, so a parked slot tries (0, 1) and stays if
    // that is wall, even with (1, 0) open. To (12, 10) the rows are farther and it tries (1, 0).
    // Once slot 1 has taken the open cell, it bars the slots after it.
    const CornerCase cases[] = {
        {"walled corner", {10, 12}, test::WALL, test::WALL, {0, 0}},
        {"right is open, player right of the diagonal", {10, 12}, FLOOR_GLYPH, FLOOR_GLYPH, {0, 1}},
        {"only below open, player right of the diagonal",
         {10, 12},
         test::WALL,
         FLOOR_GLYPH,
         {0, 0}},
        {"below is open, player left of the diagonal", {12, 10}, test::WALL, FLOOR_GLYPH, {1, 0}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        test::openLevel(map, 1, c.player.first, c.player.second);
        test::putTile(map, 0, 1, 1, c.right);
        test::putTile(map, 1, 0, 1, c.below);
        load(1);
        putEnemy(0, 20, 20);  // slot 0 is alive; slots 1..50 are parked
        moveEnemies();
        EXPECT_EQ(slotCell(1), c.moved);
        for (int slot = 2; slot < ENEMY_SLOTS; ++slot) {
            EXPECT_EQ(slotCell(slot), Cell(0, 0)) << slot;
        }
    }
    // The parked slots bar (0, 0) to a living enemy beside it.
    SetUp();
    test::fillCells(map, 1, 0, 0, 31, 31, FLOOR_GLYPH);
    test::putStart(map, 1, 0, 0);
    load(1);
    putEnemy(0, 0, 1);
    // Spreads the others over separate cells well away from the corner, up to slot 49 at (24, 14),
    // so that slot 50 alone holds (0, 0) when slot 0 moves.
    for (int slot = 1; slot < ENEMY_SLOTS; ++slot) {
        putEnemy(slot, 20 + slot / 10, 5 + slot % 10);
    }
    putEnemy(50, 0, 0);
    moveEnemies();
    EXPECT_EQ(slotCell(0), Cell(0, 1));
}

TEST_F(EnemiesTest, AStepOffTheGridLeavesTheEnemyWhereItIs) {
    test::fillCells(map, 1, 0, 0, 31, 31, FLOOR_GLYPH);
    test::putStart(map, 1, 31, 31);
    load(1);
    putEnemy(0, 31, 31);  // on the player's cell in column 31: its step right leaves the grid
    putEnemy(1, 31, 30);  // its step right is onto the player's cell, held by slot 0
    // Slot 0 moves first: both its distances are 0, so it tries column 32, one past the last. It
    // stays, and so still bars (31, 31) when slot 1's turn comes.
    moveEnemies();
    EXPECT_EQ(slotCell(0), Cell(31, 31));
    EXPECT_EQ(slotCell(1), Cell(31, 30));
}

}  // namespace
}  // namespace glyphcave
