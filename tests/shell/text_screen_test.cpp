/*
 * Checks printing, cursor movement, scrolling, colours and the two pages by reading back pixels
 * and the shared textScreen state. The tests of single rules draw on page 0 and compare its cells
 * with an expected glyph and colours. The two tests at the end run long but repeatable random
 * mixes of operations: one feeds the same calls to a PlainScreen and compares both, the other
 * keeps plain pixel vectors that are cleared and copied as whole pages.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "shell/colours.h"
#include "support/plain_screen.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::readCell;
using test::rowText;

struct TextScreenTest : test::ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        // Page 0 is both the work page and the visible page, so the tests can read a print back
        // from page(0) without calling presentPage.
        setPages(0, 0);
    }
    void expectCursor(int row, int col) {
        EXPECT_EQ(textScreen.cursorRow, row);
        EXPECT_EQ(textScreen.cursorCol, col);
    }
    static bool blank(int row, int col) { return cellShows(page(0), row, col, ' ', WHITE, BLACK); }
};

// One print from a given position, with the cursor it must leave and the full set of cells that
// must show 'X'. A cell that is overwritten is listed once, because the check counts cells and not
// glyphs.
struct PrintCase {
    const char* name;
    int row, col;
    std::string text;
    PrintEnd end;
    int cursorRow, cursorCol;
    std::vector<std::pair<int, int>> drawn;  // cells that now hold 'X'
};

TEST_F(TextScreenTest, PrintingRulesMoveTheCursorAndDrawOnlyGlyphs) {
    // Tab stops lie 8 apart (1, 9, 17) and zones 14 apart (1, 15, 29, up to 85). An end of zone
    // always moves on: 'X' in column 14 leaves the cursor on 15, itself a zone start, so it goes
    // to 29. From column 85 or later no zone is left and the cursor goes to column 1 of the next
    // row. A tab in column 100 wraps in the same way, since the next stop would be 105.
    const std::vector<PrintCase> cases = {
        {"plain", 5, 5, "XX", END_NONE, 5, 7, {{5, 5}, {5, 6}}},
        {"bell draws nothing", 5, 5, "\aX", END_NONE, 5, 6, {{5, 5}}},
        {"backspace steps left", 5, 5, "X\bX", END_NONE, 5, 6, {{5, 5}}},
        {"backspace stops at column 1", 5, 1, "\b\bX", END_NONE, 5, 2, {{5, 1}}},
        {"tab to column 9", 5, 1, "X\tX", END_NONE, 5, 10, {{5, 1}, {5, 9}}},
        {"tab on a stop moves 8", 5, 9, "\tX", END_NONE, 5, 18, {{5, 17}}},
        {"tab at column 100 wraps", 5, 100, "\tX", END_NONE, 6, 2, {{6, 1}}},
        {"line feed keeps nothing of the column", 5, 5, "X\nX", END_NONE, 6, 2, {{5, 5}, {6, 1}}},
        {"carriage return", 5, 5, "X\rX", END_NONE, 5, 2, {{5, 5}, {5, 1}}},
        {"wrap after column 100", 5, 99, "XXX", END_NONE, 6, 2, {{5, 99}, {5, 100}, {6, 1}}},
        {"END_LINE", 5, 5, "X", END_LINE, 6, 1, {{5, 5}}},
        {"END_ZONE from column 1", 5, 1, "X", END_ZONE, 5, 15, {{5, 1}}},
        {"END_ZONE on a zone start", 5, 14, "X", END_ZONE, 5, 29, {{5, 14}}},
        {"END_ZONE to column 85", 5, 70, "X", END_ZONE, 5, 85, {{5, 70}}},
        {"END_ZONE from column 85", 5, 84, "X", END_ZONE, 6, 1, {{5, 84}}},
        {"END_ZONE after column 85", 5, 90, "X", END_ZONE, 6, 1, {{5, 90}}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the glyphs of the case before, which would otherwise be counted in this one.
        clearScreen();
        locate(c.row, c.col);
        printText(c.text, c.end);
        expectCursor(c.cursorRow, c.cursorCol);
        // The count over the whole grid and the check of each listed cell work together: equal
        // numbers plus every listed cell present mean that no 'X' stands anywhere else.
        int drawn = 0;
        for (int row = 1; row <= SCREEN_ROWS; ++row) {
            for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
                if (cellShows(page(0), row, col, 'X', WHITE, BLACK)) {
                    ++drawn;
                }
            }
        }
        EXPECT_EQ(drawn, static_cast<int>(c.drawn.size()));
        for (auto [row, col] : c.drawn) {
            EXPECT_TRUE(cellShows(page(0), row, col, 'X', WHITE, BLACK)) << row << "," << col;
        }
    }
}

TEST_F(TextScreenTest, ZoneBlanksPaintTheBackground) {
    // The screen is cleared to one background and printed on with another, so that cells painted
    // by the print can be told from cells it left alone. The digit takes column 1, and the blanks
    // up to the next zone fill columns 2 to 14.
    setColor(WHITE, 0x0000FF);
    clearScreen();
    setColor(WHITE, 0xFF0000);
    printUnsigned(7, END_ZONE);
    expectCursor(1, 15);
    EXPECT_TRUE(cellShows(page(0), 1, 1, '7', WHITE, 0xFF0000));
    for (int col = 2; col <= 14; ++col) {
        EXPECT_TRUE(cellShows(page(0), 1, col, ' ', WHITE, 0xFF0000)) << col;
    }
    // Column 15 is where the cursor stops, so its cell keeps the colour of the clear.
    EXPECT_TRUE(cellShows(page(0), 1, 15, ' ', WHITE, 0x0000FF));
}

TEST_F(TextScreenTest, BellBeepsAndDrawsNothing) {
    printGlyph(7, END_NONE);
    EXPECT_EQ(headless::beepCount(), 1);
    expectCursor(1, 1);
    // Byte 0, unlike the bell, is a glyph: it is drawn and moves the cursor on.
    printGlyph(0, END_NONE);
    EXPECT_TRUE(cellShows(page(0), 1, 1, 0, WHITE, BLACK));
    expectCursor(1, 2);
}

TEST_F(TextScreenTest, LocateKeepsACoordinateForZeroAndIgnoresBadValues) {
    locate(10, 7);
    printGlyph('X', END_LINE);
    // The zero keeps column 1, where END_LINE left the cursor.
    locate(12, 0);
    expectCursor(12, 1);
    locate(0, 9);
    expectCursor(12, 9);
    // One bad coordinate refuses the whole call, even if the other is valid or zero: {5, 101} must
    // not move the cursor to row 5, and {40, 0} must not count as keeping the column.
    const std::pair<int, int> refused[] = {{38, 5}, {5, 101}, {-1, 5}, {5, -1}, {0, -3}, {40, 0}};
    for (auto [row, col] : refused) {
        locate(row, col);
        expectCursor(12, 9);
    }
    locate(0, 0);
    expectCursor(12, 9);
    locate(37, 100);
    expectCursor(37, 100);
}

TEST_F(TextScreenTest, LineBreakInTheLastRowScrollsTheGrid) {
    // Both glyphs must rise by exactly one row, 'A' from 36 to 35 and 'X' from 37 to 36, which
    // shows that the line break scrolled once and moved the rows above too.
    locate(36, 3);
    printText("A", END_NONE);
    locate(37, 3);
    printGlyph('X', END_LINE);
    EXPECT_TRUE(cellShows(page(0), 35, 3, 'A', WHITE, BLACK));
    EXPECT_TRUE(cellShows(page(0), 36, 3, 'X', WHITE, BLACK));
    EXPECT_TRUE(blank(37, 3));
    expectCursor(37, 1);
    EXPECT_FALSE(textScreen.pendingScroll);
}

TEST_F(TextScreenTest, GlyphInRow36Column100WithLineBreakScrollsOnce) {
    // Two steps down add up here: the glyph in column 100 wraps to row 37, and the line break then
    // leads below the grid. Only the second needs a scroll, so 'X' ends in row 35 and not in 34.
    locate(36, 100);
    printGlyph('X', END_LINE);
    EXPECT_TRUE(cellShows(page(0), 35, 100, 'X', WHITE, BLACK));
    expectCursor(37, 1);
}

TEST_F(TextScreenTest, GlyphPastTheLastRowScrollsBeforeItIsDrawn) {
    // The line feed takes the cursor below row 37. The scroll has to come before 'B' is drawn, so
    // that 'A' is already in row 36 when 'B' lands in row 37.
    locate(37, 1);
    printText("A\nB", END_NONE);
    EXPECT_TRUE(cellShows(page(0), 36, 1, 'A', WHITE, BLACK));
    EXPECT_TRUE(cellShows(page(0), 37, 1, 'B', WHITE, BLACK));
    expectCursor(37, 2);
}

TEST_F(TextScreenTest, SeveralLineBreaksBelowTheGridScrollByAllOfThem) {
    // Two line feeds from row 37 scroll by two rows, taking 'A' from 37 to 35.
    locate(37, 1);
    printText("A\n\n", END_NONE);
    EXPECT_TRUE(cellShows(page(0), 35, 1, 'A', WHITE, BLACK));
    expectCursor(37, 1);
}

TEST_F(TextScreenTest, LastCellLeavesAScrollPending) {
    locate(37, 100);
    // Filling the last cell only notes that a scroll is due. The glyph stays in row 37 and the
    // cursor stays on it, so a full bottom row can be shown without losing the top one.
    printGlyph('X', END_NONE);
    EXPECT_TRUE(textScreen.pendingScroll);
    expectCursor(37, 100);
    EXPECT_TRUE(cellShows(page(0), 37, 100, 'X', WHITE, BLACK));

    printGlyph('Y', END_NONE);  // the next print scrolls first, then prints from row 37
    EXPECT_TRUE(cellShows(page(0), 36, 100, 'X', WHITE, BLACK));
    EXPECT_TRUE(cellShows(page(0), 37, 1, 'Y', WHITE, BLACK));
    expectCursor(37, 2);
}

TEST_F(TextScreenTest, TabIntoTheLastCellLeavesAScrollPending) {
    // The next tab stop after column 98 would be 105, beyond the row, so the tab uses up the last
    // row just as a glyph in column 100 does.
    locate(37, 98);
    printText("\t", END_NONE);
    EXPECT_TRUE(textScreen.pendingScroll);
    // Even an empty text with END_NONE carries out the scroll that is due, which moves the cursor
    // to column 1 and clears the flag.
    printText("", END_NONE);
    expectCursor(37, 1);
    EXPECT_FALSE(textScreen.pendingScroll);
}

TEST_F(TextScreenTest, LocateOrClearCancelsThePendingScroll) {
    // The first round cancels with a refused locate, the second with clearScreen. After the locate
    // the cursor is still on the last cell, so 'Y' replaces 'X' there and row 36 stays blank; a
    // scroll would have put 'X' in row 36.
    for (int cancelWithClear = 0; cancelWithClear < 2; ++cancelWithClear) {
        clearScreen();
        locate(37, 100);
        printGlyph('X', END_NONE);
        if (cancelWithClear) {
            clearScreen();
        } else {
            locate(50, 50);  // refused, and still cancels
        }
        EXPECT_FALSE(textScreen.pendingScroll);
        printGlyph('Y', END_NONE);
        if (!cancelWithClear) {
            EXPECT_TRUE(cellShows(page(0), 37, 100, 'Y', WHITE, BLACK));
            EXPECT_TRUE(cellShows(page(0), 36, 100, ' ', WHITE, BLACK));
        } else {
            EXPECT_TRUE(cellShows(page(0), 1, 1, 'Y', WHITE, BLACK));
        }
    }
}

TEST_F(TextScreenTest, ScrollFillsWithTheBackgroundAndLeavesTheBottomStripe) {
    setColor(WHITE, 0x00FF00);
    clearScreen();
    setColor(WHITE, 0x0000FF);
    locate(37, 1);
    printText("", END_LINE);
    EXPECT_EQ(test::pixelAt(page(0), 0, 36 * 16), 0x0000FFu);
    EXPECT_EQ(test::pixelAt(page(0), 0, 35 * 16), 0x00FF00u);
    EXPECT_EQ(test::pixelAt(page(0), 0, 595), 0x00FF00u);
}

TEST_F(TextScreenTest, NumbersPrintAsDigits) {
    // Signed numbers put a space where the minus would be, so 5 takes two cells and leaves the
    // cursor in column 3. Unsigned ones have no such space and leave it in column 2.
    const struct {
        bool isSigned;
        int value;
        const char* shown;
    } cases[] = {
        {false, 255, "255"},
        {false, 7, "7"},
        {false, 0, "0"},
        {true, 0, " 0"},
        {true, 5, " 5"},
        {true, -12, "-12"},
        {true, INT32_MIN, "-2147483648"},
        {true, INT32_MAX, " 2147483647"},
    };
    for (const auto& c : cases) {
        clearScreen();
        if (c.isSigned) {
            printSigned(c.value, END_NONE);
        } else {
            printUnsigned(static_cast<uint8_t>(c.value), END_NONE);
        }
        std::string shown = c.shown;
        EXPECT_EQ(rowText(page(0), 1, 1, static_cast<int>(shown.size())), shown);
        expectCursor(1, 1 + static_cast<int>(shown.size()));
    }
}

TEST_F(TextScreenTest, ColoursWithAndWithoutBackground) {
    setColor(WHITE, BLACK);
    clearScreen();
    EXPECT_EQ(test::pixelAt(page(0), 799, 599), BLACK);
    expectCursor(1, 1);
    // With one argument setColor changes the foreground only. 'A' therefore stays on black, and
    // 'C' further down is printed on the blue that was set for 'B'.
    setColor(0x00FF00);
    printGlyph('A', END_NONE);
    EXPECT_TRUE(cellShows(page(0), 1, 1, 'A', 0x00FF00, BLACK));
    setColor(0xFF0000, 0x0000FF);
    printGlyph('B', END_NONE);
    setColor(0xFFFF80);
    printGlyph('C', END_NONE);
    EXPECT_TRUE(cellShows(page(0), 1, 2, 'B', 0xFF0000, 0x0000FF));
    EXPECT_TRUE(cellShows(page(0), 1, 3, 'C', 0xFFFF80, 0x0000FF));
    clearScreen();
    EXPECT_EQ(test::pixelAt(page(0), 400, 599), 0x0000FFu);
}

TEST_F(TextScreenTest, GlyphCoversTheWholeCell) {
    // Printing has to paint the background of the cell as well as the ink, or parts of glyph 219
    // would remain around the dot.
    printGlyph(219, END_NONE);
    locate(1, 1);
    printGlyph('.', END_NONE);
    EXPECT_TRUE(cellShows(page(0), 1, 1, '.', WHITE, BLACK));
}

TEST_F(TextScreenTest, Byte255DrawsItsGlyph) {
    printGlyph(255, END_NONE);
    EXPECT_TRUE(cellShows(page(0), 1, 1, 255, WHITE, BLACK));
    expectCursor(1, 2);
}

using PagesTest = test::ShellTest;

TEST_F(PagesTest, ShowWhatWasPresented) {
    // The first argument is the work page, the second the visible one. Text printed on page 1 must
    // not appear on page 0 or in the window until presentPage copies it.
    setPages(1, 0);
    printText("WORK", END_NONE);
    EXPECT_TRUE(test::samePicture(headless::shownPicture(), page(0)));
    EXPECT_EQ(rowText(page(0), 1, 1, 4), "    ");
    presentPage();
    EXPECT_EQ(rowText(headless::shownPicture(), 1, 1, 4), "WORK");
    EXPECT_EQ(textScreen.cursorCol, 5);

    // Now the work page is itself visible, so the print shows at once. The '!' follows "WORK"
    // because neither presentPage nor setPages moves the cursor.
    setPages(1, 1);
    printText("!", END_NONE);
    EXPECT_EQ(rowText(headless::shownPicture(), 1, 1, 5), "WORK!");
    setPages(0, 0);
    clearScreen();
    printText("DIRECT", END_NONE);
    EXPECT_EQ(rowText(headless::shownPicture(), 1, 1, 6), "DIRECT");
    EXPECT_EQ(rowText(page(1), 1, 1, 4), "WORK");
    setPages(1, 0);
    presentPage();
    // The blank after "WORK!" matters: "DIRECT" had a sixth letter there, which the copy must
    // remove.
    EXPECT_EQ(rowText(headless::shownPicture(), 1, 1, 6), "WORK! ");
}

}  // namespace
}  // namespace glyphcave

namespace glyphcave {
namespace {

// Pages are kept as rings that a scroll turns; a random mix of every operation, with scrolls of
// every kind, must give the pages, cursor and flags of whole pages whose pixels are moved.
TEST_F(PagesTest, EveryOperationMatchesPlainWholePages) {
    // The seed is fixed, so every run makes the same operations and a traced op number leads back
    // to the same failure.
    uint32_t seed = 29;
    // A linear congruential generator that wraps at 32 bits. The shift drops the low bits, which
    // repeat after very few steps and would make small ranges such as next(2) follow a pattern.
    auto next = [&seed](uint32_t n) { return ((seed = seed * 1664525u + 1013904223u) >> 8) % n; };
    const uint32_t colours[] = {0x000000, 0x000000, 0xFF0000, 0x492C0C, 0xFFFFFF};
    const char bytes[] = {'x', 'y', ' ', 7, 8, 9, 10, 13, static_cast<char>(255), 0};
    test::PlainScreen plain;
    for (int op = 0; op < 4000; ++op) {
        SCOPED_TRACE(op);
        switch (next(12)) {
            case 0: {
                uint32_t foreground = colours[next(5)];
                uint32_t background = colours[next(5)];
                setColor(foreground, background);
                plain.setColor(foreground, background);
                break;
            }
            case 1:
                clearScreen();
                plain.clearScreen();
                break;
            case 2:
                presentPage();
                plain.presentPage();
                break;
            case 3: {
                // Gives -1 to 2, so page numbers outside the two pages are tried too. The values
                // are stored first because both screens must get the same ones.
                int work = static_cast<int>(next(3)) - (next(8) == 0 ? 1 : 0);
                int visible = static_cast<int>(next(2));
                setPages(work, visible);
                plain.setPages(work, visible);
                break;
            }
            case 4: {
                int row = static_cast<int>(next(37)) + 1;
                int col = static_cast<int>(next(100)) + 1;
                drawInsertionMark(row, col);
                plain.drawInsertionMark(row, col);
                break;
            }
            case 5: {
                // Up to 119 codes from column 0 to 100 and row 0 to 38, so many rows run past the
                // right edge and some start outside the grid.
                std::vector<uint8_t> codes(next(120));
                for (uint8_t& code : codes) {
                    code = static_cast<uint8_t>(next(256));
                }
                int row = static_cast<int>(next(39));
                int col = static_cast<int>(next(101));
                drawGlyphRow(row, col, codes.data(), static_cast<int>(codes.size()));
                plain.drawGlyphRow(row, col, codes.data(), static_cast<int>(codes.size()));
                break;
            }
            case 6:
                carryOutPendingScroll();
                plain.carryOutPendingScroll();
                break;
            default: {
                // Mostly near the bottom, where prints scroll.
                int row =
                    next(3) == 0 ? static_cast<int>(next(40)) - 1 : 34 + static_cast<int>(next(4));
                // Three times in four the column is 90 to 100, where text soon wraps. Otherwise it
                // is -1 to 101, which includes zero and values that locate refuses.
                int col = next(4) == 0 ? static_cast<int>(next(103)) - 1
                                       : 90 + static_cast<int>(next(11));
                // One print in four goes on from where the last operation left the cursor, so that
                // a pending scroll can also reach a print and not be cancelled by locate first.
                if (next(4) != 0) {
                    locate(row, col);
                    plain.locate(row, col);
                }
                // A quarter of the texts may have up to 399 bytes, almost four full rows, so that
                // a single print can scroll several times.
                std::string text(next(4) == 0 ? next(400) : next(12), ' ');
                for (char& c : text) {
                    c = next(3) == 0 ? bytes[next(10)] : static_cast<char>(next(256));
                }
                auto end = static_cast<PrintEnd>(next(3));
                printText(text, end);
                plain.printText(text, end);
                break;
            }
        }
        // The state is compared after every operation and the first difference ends the test, as
        // everything after it would differ merely as a consequence.
        ASSERT_EQ(textScreen.cursorRow, plain.row);
        ASSERT_EQ(textScreen.cursorCol, plain.col);
        ASSERT_EQ(textScreen.pendingScroll, plain.pendingScroll);
        ASSERT_EQ(textScreen.rowsScrolled, plain.rowsScrolled);
        ASSERT_EQ(textScreen.workPage, plain.workPage);
        ASSERT_EQ(headless::beepCount(), plain.beeps);
        // Now and then, so that the pages stay turned across many operations in between.
        if (next(16) == 0) {
            ASSERT_TRUE(
                test::samePicture(headless::shownPicture(), plain.pages[plain.visiblePage].data()));
            ASSERT_TRUE(inkIsTrueForTest());
            ASSERT_TRUE(test::samePicture(page(0), plain.pages[0].data()));
            ASSERT_TRUE(test::samePicture(page(1), plain.pages[1].data()));
        }
    }
}

// Clears and presents touch only what drawing touched; a random mix of every drawing operation
// on both pages must leave the pixels exactly as whole-page clears and copies would.
TEST_F(PagesTest, ClearsAndPresentsMatchWholePageWork) {
    uint32_t seed = 11;
    auto next = [&seed](uint32_t n) { return ((seed = seed * 1664525u + 1013904223u) >> 8) % n; };
    const uint32_t colours[] = {0x000000, 0x000000, 0xFF0000, 0x492C0C};
    std::vector<uint32_t> reference[PAGE_COUNT];
    for (auto& page : reference) {
        // Both pages must start with all pixels 0, since a page that is not yet drawn on is
        // compared from the first operation.
        page.assign(SURFACE_PIXELS, 0);
    }
    for (int op = 0; op < 3000; ++op) {
        SCOPED_TRACE(op);
        int work = textScreen.workPage;
        bool drawing = false;
        switch (next(8)) {
            case 0:
                setColor(colours[next(4)], colours[next(4)]);
                break;
            case 1:
                clearScreen();
                // The colour is read back from textScreen, so it does not matter which of the two
                // next calls in case 0 was evaluated first.
                reference[work].assign(SURFACE_PIXELS, textScreen.background);
                break;
            case 2:
                presentPage();
                // A present copies page 1 to page 0, whichever page is the work page.
                reference[0] = reference[1];
                break;
            case 3:
                setPages(static_cast<int>(next(2)), static_cast<int>(next(2)));
                break;
            case 4:
                drawInsertionMark(static_cast<int>(next(37)) + 1, static_cast<int>(next(100)) + 1);
                drawing = true;
                break;
            default: {
                locate(static_cast<int>(next(37)) + 1, static_cast<int>(next(100)) + 1);
                std::string text(next(150), 'x');
                for (char& c : text) {
                    c = static_cast<char>(next(256));
                }
                printText(text, static_cast<PrintEnd>(next(3)));
                drawing = true;
                break;
            }
        }
        // Drawing is checked by the tests above; here the reference takes it over, so that
        // what is compared is the clears and presents done as whole pages.
        if (drawing) {
            reference[work].assign(page(work), page(work) + SURFACE_PIXELS);
        }
        ASSERT_TRUE(inkIsTrueForTest());
        // Both pages are compared after each operation, so a drawing that strays onto the other
        // page is found even though the reference has just taken over the work page.
        ASSERT_TRUE(std::equal(reference[0].begin(), reference[0].end(), page(0)));
        ASSERT_TRUE(std::equal(reference[1].begin(), reference[1].end(), page(1)));
    }
}

}  // namespace
}  // namespace glyphcave
