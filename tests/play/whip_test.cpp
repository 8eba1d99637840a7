#include "play/whip.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/code_page_437.h"
#include "play/playfield_view.h"
#include "shell/colours.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

using Cell = std::pair<int, int>;

struct WhipTest : test::PlayTest {
    void openAt(int row, int col, uint8_t tile = FLOOR_GLYPH) {
        test::fillCells(map, 1, 0, 0, 31, 31, tile);
        test::putStart(map, 1, row, col);
        load(1);
        gameState.whips = 20;
    }
    // One frame as the play loop plays it: a fresh playfield, then the whip.
    static void playFrame() {
        drawPlayfield();
        advanceWhip();
    }
    static Cell slotCell(int slot) {
        return {enemyTable.enemyRow[slot], enemyTable.enemyCol[slot]};
    }
    // The 3 x 3 cells of the visible page around the player: each whip stroke as it is shown,
    // white on black, every other cell '.'.
    static std::string strokesAround(int row, int col) {
        return test::textPicture(row - 1, col - 1, 3, 3, [](int r, int c) {
            const test::Cell cell = test::readCell(page(0), r, c);
            const bool stroke = cell.foreground == WHIP_COLOUR && cell.background == 0;
            return !stroke ? U'.' : cell.glyph < 0 ? U'?' : CP437_UNICODE[cell.glyph];
        });
    }
    static int whiteCells() {
        int white = 0;
        for (int row = 1; row <= SCREEN_ROWS; ++row) {
            for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
                white += test::readCell(page(0), row, col).foreground == WHIP_COLOUR;
            }
        }
        return white;
    }
};

TEST_F(WhipTest, ASpinShowsSevenStrokesClockwiseAndEndsOnACleanPlayfield) {
    const std::initializer_list<std::string_view> frames[] = {
        {"\\..", "...", "..."}, {".│.", "...", "..."}, {"../", "...", "..."}, {"...", "..─", "..."},
        {"...", "...", "..\\"}, {"...", "...", ".│."}, {"...", "...", "/.."},
    };
    openAt(10, 10);
    gameState.whipFrame = 1;
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        playFrame();
        EXPECT_EQ(strokesAround(10, 10), test::lines(frames[k - 1]));
        EXPECT_EQ(whiteCells(), 1);
        EXPECT_EQ(gameState.whipFrame, k + 1);
    }
    playFrame();
    EXPECT_EQ(gameState.whipFrame, 0);
    EXPECT_EQ(whiteCells(), 0);  // the eighth stroke, left of the player, is never shown
    EXPECT_TRUE(test::cellShows(page(0), 10, 9, FLOOR_GLYPH, LIT_COLOUR, 0));
    EXPECT_TRUE(test::cellShows(page(0), 10, 10, PLAYER_GLYPH, LIT_COLOUR, 0));
    EXPECT_EQ(gameState.whips, 20);
}

TEST_F(WhipTest, EveryFrameKillsOnAllEightCellsAndSparesThePlayersOwn) {
    const Cell around[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        SetUp();
        openAt(10, 10);
        test::putTile(map, 9, 10, 1, test::WALL);  // the two cells beside the diagonal
        test::putTile(map, 10, 9, 1, test::WALL);
        load(1);
        gameState.whips = 20;
        gameState.score = 7;
        for (int slot = 0; slot < 8; ++slot) {
            putEnemy(slot, 10 + around[slot].first, 10 + around[slot].second);
        }
        putEnemy(8, 10, 10);
        putEnemy(9, 12, 10);
        gameState.whipFrame = static_cast<uint8_t>(frame);
        playFrame();
        for (int slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(slotCell(slot), Cell(0, 0)) << slot;
        }
        EXPECT_EQ(slotCell(8), Cell(10, 10));
        EXPECT_EQ(slotCell(9), Cell(12, 10));
        EXPECT_EQ(gameState.whips, 28);
        EXPECT_EQ(gameState.score, 15);
    }
}

TEST_F(WhipTest, AKilledEnemyStaysOnScreenUntilTheNextRedraw) {
    openAt(10, 10);
    putEnemy(0, 11, 11, 'k');
    gameState.whipFrame = 1;
    playFrame();
    EXPECT_EQ(slotCell(0), Cell(0, 0));
    EXPECT_TRUE(test::cellShows(page(0), 11, 11, 'k', ENEMY_COLOUR, 0));
    playFrame();
    EXPECT_TRUE(test::cellShows(page(0), 11, 11, FLOOR_GLYPH, LIT_COLOUR, 0));
}

TEST_F(WhipTest, TheStockIsHeldAtOneHundredAfterEachFrame) {
    openAt(10, 10);
    gameState.whips = 99;  // 100 before this spin began
    putEnemy(0, 9, 9);
    putEnemy(1, 9, 10);
    putEnemy(2, 11, 11);
    gameState.whipFrame = 1;
    playFrame();
    EXPECT_EQ(gameState.whips, 100);
    EXPECT_EQ(gameState.score, 3);
}

TEST_F(WhipTest, ParkedSlotsCountAgainWhereTheCornerIsAKillCell) {
    struct CornerCase {
        const char* name;
        int row, col;
        int score;  // after one frame, all 51 slots parked
    };
    const CornerCase cases[] = {
        {"above left of 1, 1", 1, 1, 51},
        {"left of 0, 1", 0, 1, 51},
        {"above 1, 0", 1, 0, 51},
        {"away from the corner", 2, 2, 0},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Kills go by position alone; on a cave of walls nothing is seen, so the parked slots are
        // not printed down the screen.
        openAt(c.row, c.col, test::WALL);
        gameState.whips = 90;
        for (int frame = 1; frame <= 8; ++frame) {
            gameState.whipFrame = static_cast<uint8_t>(frame);
            playFrame();
            EXPECT_EQ(gameState.score, c.score * frame);
            EXPECT_EQ(gameState.whips, c.score > 0 ? 100 : 90);
        }
    }
}

TEST_F(WhipTest, AnEnemyKilledBeforeTheCornerCellCountsTwiceInTheFrame) {
    // Player at row 0, column 1: (0, 0) is kill cell 8, after the cells 4..7 of these slots.
    openAt(0, 1, test::WALL);
    const Cell cells[] = {{0, 2}, {1, 2}, {1, 1}, {1, 0}};
    for (int slot = 0; slot < 4; ++slot) {
        putEnemy(slot, cells[slot].first, cells[slot].second);
    }
    gameState.whipFrame = 3;
    playFrame();
    EXPECT_EQ(gameState.score, 4 * 2 + 47);
    EXPECT_EQ(gameState.whips, 20 + 55);
}

TEST_F(WhipTest, StrokesOfColumnZeroLandInThePlayersColumn) {
    // locate with column 0 keeps column 1, where the redraw's last line break left the cursor.
    openAt(10, 1);
    gameState.whipFrame = 1;
    playFrame();
    EXPECT_TRUE(test::cellShows(page(0), 9, 1, 92, WHIP_COLOUR, 0));
    gameState.whipFrame = 7;
    playFrame();
    EXPECT_TRUE(test::cellShows(page(0), 11, 1, 47, WHIP_COLOUR, 0));
}

}  // namespace
}  // namespace glyphcave
