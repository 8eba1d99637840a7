#include "editor/edits/shape_operations.h"

#include <algorithm>
#include <functional>

#include "editor/edits/edit_operations.h"
#include "editor/view/screen_layout.h"
#include "editor_fixture.h"
#include "shell/keyboard.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

using test::drawRows;
using test::lines;
using test::rowsText;
using T = test::EditorTest;

constexpr int LEVEL = 1;
constexpr uint8_t ENTER = 13, ESCAPE = 27;

// The key helpers are static, so the case tables can call them as T:: from lambdas that capture
// nothing, and mark() can call them from outside the fixture.
struct ShapeOperationsTest : test::EditorTest {};

// Marks the rectangle from (top, left) to (bottom, right) as Shift + arrows would.
void mark(int top, int left, int bottom, int right) {
    // The anchor is the corner that stays and the cursor is the opposite one, so the selection is
    // complete only once the cursor has moved. Top may be greater than bottom, and left greater
    // than right.
    editorState.selecting = true;
    editorState.anchorRow = top;
    editorState.anchorCol = left;
    T::cursorTo(bottom, right);
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "╔═══╗" is 15
// bytes but 5 cells.
int textWidth(std::string_view row) {
    return static_cast<int>(
        std::count_if(row.begin(), row.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

// The width comes from the first row, so the shape needs at least one row and all its rows must be
// equally wide.
std::string levelText(int level, std::initializer_list<std::string_view> shape) {
    return rowsText(level, 1, 1, static_cast<int>(shape.size()), textWidth(*shape.begin()));
}

// Level 1 drawn from row 1, column 1, the keys typed, the same rectangle read back; then one
// Ctrl+Z gives the level back as it was drawn: every shape is a single undo step.
struct ShapeCase {
    const char* name;
    // An initializer_list only points to its rows. They live as long as the array of cases braced
    // with them, so a case must not be copied out of its test.
    std::initializer_list<std::string_view> before;
    std::function<void()> keys;
    std::initializer_list<std::string_view> after;
};

void runShapeCases(const ShapeCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ShapeCase& c = cases[i];
        resetLevelStoreForTest();
        clearHistory();
        goToLevel(LEVEL);
        editorState.mode = EditorMode::EDITING;
        editorState.selecting = false;
        editorState.drawMode = false;
        chooseBrush(FLOOR_GLYPH);
        // Drawing the picture leaves no undo step, so the Ctrl+Z below can take back only what the
        // keys did.
        drawRows(LEVEL, 1, 1, c.before);
        T::cursorTo(1, 1);
        c.keys();
        EXPECT_EQ(editorState.mode, EditorMode::EDITING) << c.name;
        EXPECT_EQ(levelText(LEVEL, c.after), lines(c.after)) << c.name;
        T::ctrl(KEY_Z);
        EXPECT_EQ(levelText(LEVEL, c.before), lines(c.before)) << c.name << ", undone";
    }
}

TEST_F(ShapeOperationsTest, RectanglesOutlineOrFillTheMarkedCells) {
    const ShapeCase cases[] = {
        {"R outlines with the brush",
         {"     ", "     ", "     ", "     "},
         [] {
             mark(1, 1, 3, 4);
             T::typeByte('r');
         },
         {".... ", ".  . ", ".... ", "     "}},
        {"Shift+R fills",
         {"     ", "     ", "     "},
         [] {
             T::typeByte('3');
             mark(1, 2, 2, 4);
             T::typeByte('R');
         },
         {"     ", "     ", "     "}},
        {"Shift+R fills with the floor",
         {"██████", "██████", "██████"},
         [] {
             mark(2, 2, 3, 5);
             T::typeByte('R');
         },
         {"██████", "█....█", "█....█"}},
        {"the marked corners may be given in any order",
         {"    ", "    ", "    "},
         [] {
             // Here the anchor is the bottom right corner and the cursor the top left one.
             mark(3, 4, 1, 1);
             T::typeByte('r');
         },
         {"....", ".  .", "...."}},
        {"the wall brush draws a joined room",
         {"     ", "     ", "     ", "     "},
         [] {
             T::typeByte('2');
             mark(1, 1, 4, 5);
             T::typeByte('r');
         },
         {"╔═══╗", "║   ║", "║   ║", "╚═══╝"}},
        {"a rectangle one cell wide is a line",
         {"     ", "     "},
         [] {
             T::typeByte('2');
             // Four cells in a single row: the outline's top and bottom edges coincide. Each end
             // has one wall neighbour and becomes ╞ or ╡, the cells between become ═.
             mark(1, 1, 1, 4);
             T::typeByte('r');
         },
         {"╞══╡ ", "     "}},
        {"one cell high and wide is one post",
         {"   ", "   ", "   "},
         [] {
             T::typeByte('2');
             // With nothing marked the rectangle is the cursor's own cell, and a wall without
             // neighbours is drawn as ╬.
             T::cursorTo(2, 2);
             T::typeByte('r');
         },
         {"   ", " ╬ ", "   "}},
        {"a wall fill joins every cell",
         {"   ", "   ", "   "},
         [] {
             T::typeByte('2');
             // The glyph follows from the wall neighbours: a corner cell has two (╔), an edge cell
             // three (╦) and the middle one four (╬).
             mark(1, 1, 3, 3);
             T::typeByte('R');
         },
         {"╔╦╗", "╠╬╣", "╚╩╝"}},
        {"the walls beside the outline join it",
         {"  ║  ", "     ", "     ", "═    "},
         [] {
             T::typeByte('2');
             // The outline covers rows 2 to 4 and columns 2 to 5. Its cell at row 2, column 3
             // meets the wall above and becomes ╩, while that wall turns from ║ to ╥. At row 4 the
             // ═ in column 1 becomes ╞ and the corner beside it ╩. The undo must therefore restore
             // cells outside the rectangle too.
             mark(2, 2, 4, 5);
             T::typeByte('r');
         },
         {"  ╥  ", " ╔╩═╗", " ║  ║", "╞╩══╝"}},
        {"a floor outline over a wall leaves joined ends",
         {"╞═══╡", "     "},
         [] {
             // Column 3 of the wall turns to floor, so the cells on both sides of it lose a
             // neighbour and become the ends ╡ and ╞.
             mark(1, 3, 2, 3);
             T::typeByte('r');
         },
         {"╞╡.╞╡", "  .  "}},
    };
    runShapeCases(cases, std::size(cases));
    // The message is that of the last case's Ctrl+Z, so the last case in the table has to be an
    // outline.
    EXPECT_NE(editorState.message.find("Undone: rectangle outline on level 1"), std::string::npos)
        << editorState.message;
}

TEST_F(ShapeOperationsTest, TheFloatingPasteMovesMirrorsTurnsAndJoinsWhenPlaced) {
    // An L of walls as the wall brush draws it, copied from row 1, column 1.
    auto copyTheL = [] {
        mark(1, 1, 3, 4);
        T::ctrl(KEY_C);
        T::typeKey(KEY_LEFT);  // ends the selection
        T::cursorTo(1, 1);
    };
    const std::initializer_list<std::string_view> theL = {
        "╔══╡    ", "║...    ", "╨...    ", "        ", "        ", "        ", "        "};
    // Four rows down, a blank row from the L itself.
    auto floatBelow = [] {
        T::ctrl(KEY_V);
        for (int i = 0; i < 4; ++i) {
            T::typeKey(KEY_DOWN);
        }
    };
    const ShapeCase cases[] = {
        {"Ctrl+V floats it, arrows move it, Enter places it",
         theL,
         [&] {
             copyTheL();
             floatBelow();
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_LEFT);
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_RIGHT);
             T::typeByte(ENTER);
         },
         {"╔══╡    ", "║...    ", "╨...    ", "        ", "  ╔══╡  ", "  ║...  ", "  ╨...  "}},
        {"H mirrors it left to right, and its corners join again",
         theL,
         [&] {
             copyTheL();
             floatBelow();
             T::typeByte('h');
             T::typeByte(' ');
         },
         {"╔══╡    ", "║...    ", "╨...    ", "        ", "╞══╗    ", "...║    ", "...╨    "}},
        {"J flips it top to bottom",
         theL,
         [&] {
             copyTheL();
             floatBelow();
             T::typeByte('J');
             T::typeByte(ENTER);
         },
         {"╔══╡    ", "║...    ", "╨...    ", "        ", "╥...    ", "║...    ", "╚══╡    "}},
        {"R turns it a quarter turn clockwise",
         theL,
         [&] {
             copyTheL();
             T::ctrl(KEY_V);
             for (int i = 0; i < 5; ++i) {
                 T::typeKey(KEY_RIGHT);
             }
             T::typeByte('r');
             T::typeByte(ENTER);
         },
         {"╔══╡ ╞═╗", "║... ..║", "╨... ..║", "     ..╨", "        ", "        ", "        "}},
        {"four quarter turns and two mirrors give it back as it was",
         theL,
         [&] {
             copyTheL();
             floatBelow();
             for (char key : {'r', 'r', 'h', 'r', 'r', 'h'}) {
                 T::typeByte(static_cast<uint8_t>(key));
             }
             T::typeByte(ENTER);
         },
         {"╔══╡    ", "║...    ", "╨...    ", "        ", "╔══╡    ", "║...    ", "╨...    "}},
        {"placed walls join the walls around them",
         {"╞═══╡", "     ", "     ", "     ", "╥    ", "║    ", "╨    "},
         [] {
             mark(5, 1, 7, 1);
             T::ctrl(KEY_C);
             T::cursorTo(2, 3);
             T::ctrl(KEY_V);
             T::typeByte(ENTER);
         },
         {"╞═╦═╡", "  ║  ", "  ║  ", "  ╨  ", "╥    ", "║    ", "╨    "}},
        {"and the walls just below it",
         {"╥    ", "║    ", "╨    ", "     ", "╞═══╡"},
         [] {
             mark(1, 1, 3, 1);
             T::ctrl(KEY_C);
             T::cursorTo(2, 3);
             T::ctrl(KEY_V);
             T::typeByte(ENTER);
         },
         {"╥    ", "║ ╥  ", "╨ ║  ", "  ║  ", "╞═╩═╡"}},
        {"J flips an even number of rows each once",
         {"^█  ", "█.  ", "..  ", ".^  "},
         [] {
             mark(1, 1, 4, 2);
             T::ctrl(KEY_C);
             T::typeKey(KEY_LEFT);
             T::cursorTo(1, 1);
             T::ctrl(KEY_V);
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_RIGHT);
             T::typeByte('j');
             T::typeByte(ENTER);
         },
         {"^█.^", "█...", "..█.", ".^^█"}},
    };
    runShapeCases(cases, std::size(cases));

    // Escape drops it: nothing changes, and the clipboard stays for the next Ctrl+V.
    resetLevelStoreForTest();
    clearHistory();
    drawRows(LEVEL, 1, 1, {"^█"});
    mark(1, 1, 1, 2);
    ctrl(KEY_C);
    cursorTo(3, 1);
    const std::string before = mapFileBytes();
    ctrl(KEY_V);
    EXPECT_EQ(editorState.mode, EditorMode::FLOATING_PASTE);
    typeByte('x');  // other keys do nothing while it floats
    typeByte(ESCAPE);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_TRUE(mapFileBytes() == before);
    EXPECT_TRUE(undoHistory.done.empty());
    ctrl(KEY_V);
    typeByte(ENTER);
    EXPECT_EQ(rowsText(LEVEL, 3, 1, 1, 2), "^█\n");

    // Held to the level: at least one cell stays on it, and what lies off it is not placed.
    cursorTo(30, 30);
    ctrl(KEY_V);
    for (int i = 0; i < 5; ++i) {
        typeKey(KEY_RIGHT);
        typeKey(KEY_DOWN);
    }
    EXPECT_EQ(editorState.floatRow, 31);
    EXPECT_EQ(editorState.floatCol, 31);
    typeByte(ENTER);
    EXPECT_EQ(tileAt(31, 31, LEVEL), EXIT_GLYPH);
    EXPECT_EQ(tileAt(0, 0, LEVEL + 1), 0);

    // Over the top and left edges as well: there only its last row and column stay on the level.
    drawRows(LEVEL, 5, 5, {"█.", ".^"});
    mark(5, 5, 6, 6);
    ctrl(KEY_C);
    typeKey(KEY_LEFT);
    cursorTo(1, 1);
    ctrl(KEY_V);
    for (int i = 0; i < 5; ++i) {
        typeKey(KEY_UP);
        typeKey(KEY_LEFT);
    }
    EXPECT_EQ(editorState.floatRow, -1);
    EXPECT_EQ(editorState.floatCol, -1);
    typeByte(ENTER);
    EXPECT_EQ(tileAt(0, 0, LEVEL), EXIT_GLYPH);
    EXPECT_EQ(tileAt(0, 1, LEVEL), 0);
    EXPECT_EQ(tileAt(1, 0, LEVEL), 0);
}

TEST_F(ShapeOperationsTest, AFloatingPasteShowsOverTheLevelUntilPlaced) {
    drawRows(LEVEL, 4, 4, {"^█"});
    mark(4, 4, 4, 5);
    ctrl(KEY_C);
    cursorTo(10, 10);
    ctrl(KEY_V);
    const int row = 10 + LEVEL_SCREEN_OFFSET, col = 10 + LEVEL_SCREEN_OFFSET;
    EXPECT_TRUE(test::cellShows(screen(), row, col, EXIT_GLYPH, LIT_COLOUR, FLOATING_BACKGROUND));
    EXPECT_TRUE(
        test::cellShows(screen(), row, col + 1, FULL_BLOCK_GLYPH, LIT_COLOUR, FLOATING_BACKGROUND));
    EXPECT_EQ(tileAt(10, 10, LEVEL), 0);  // not placed yet
    typeKey(KEY_DOWN);
    EXPECT_TRUE(
        test::cellShows(screen(), row + 1, col, EXIT_GLYPH, LIT_COLOUR, FLOATING_BACKGROUND));
    // The cell it moved away from must be drawn afresh, without a trail.
    EXPECT_FALSE(test::cellShows(screen(), row, col, EXIT_GLYPH, LIT_COLOUR, FLOATING_BACKGROUND));
    typeByte(ENTER);
    EXPECT_EQ(tileAt(11, 10, LEVEL), EXIT_GLYPH);
    EXPECT_FALSE(
        test::cellShows(screen(), row + 1, col, EXIT_GLYPH, LIT_COLOUR, FLOATING_BACKGROUND));
}

TEST_F(ShapeOperationsTest, ReplaceAsksWhereAndChangesEveryCellOfTheScope) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::initializer_list<std::string_view> level1, level2;
    } cases[] = {
        {"L: this level",
         [] {
             T::ctrl(KEY_H);
             T::typeByte('l');
         },
         {"....", "█ ..", "...."},
         {"█ ██"}},
        {"S: the selection",
         [] {
             // The cursor ends on column 2, still on a █, the glyph that is replaced.
             mark(1, 1, 1, 2);
             T::ctrl(KEY_H);
             T::typeByte('s');
         },
         {"..██", "█ ██", "████"},
         {"█ ██"}},
        {"A: all 90 levels",
         [] {
             T::ctrl(KEY_H);
             T::typeByte('A');
         },
         {"....", "█ ..", "...."},
         {". .."}},
        {"Escape: nowhere",
         [] {
             T::ctrl(KEY_H);
             T::typeByte('q');  // the question stays
             EXPECT_EQ(editorState.mode, EditorMode::REPLACE_SCOPE);
             T::typeByte(ESCAPE);
         },
         {"████", "█ ██", "████"},
         {"█ ██"}},
        {"the wall brush replaces with joined walls",
         [] {
             // The new walls join each other but not the glyph 0 cell or the blank: the first cell
             // of row 1 has a wall only to its right and becomes ╞, the third has three and
             // becomes ╦.
             T::typeByte('2');
             T::ctrl(KEY_H);
             T::typeByte('l');
         },
         {"╞═╦╗", "█ ╠╣", "╞═╩╝"},
         {"█ ██"}},
    };
    // The mode is not reset here, so a case that left the question open would spoil the next one;
    // the check after the keys reports it.
    for (const Case& c : cases) {
        resetLevelStoreForTest();
        clearHistory();
        goToLevel(LEVEL);
        chooseBrush(FLOOR_GLYPH);
        editorState.selecting = false;
        // The cell at row 2, column 1 is glyph 0, which no scope may touch.
        drawRows(LEVEL, 1, 1, {"████", "o ██", "████"});
        drawRows(LEVEL + 1, 1, 1, {"█ ██"});
        cursorTo(1, 1);
        const std::string before = mapFileBytes();
        c.keys();
        EXPECT_EQ(editorState.mode, EditorMode::EDITING) << c.name;
        EXPECT_EQ(rowsText(LEVEL, 2, 1, 1, 1), "o\n") << c.name;
        // The glyph 0 cell reads back as o, while the expected pictures show █ there. The check
        // above has already made sure that it is unchanged.
        std::string level1 = levelText(LEVEL, c.level1);
        level1.replace(level1.find('o'), 1, "█");  // to read the pictures more easily
        EXPECT_EQ(level1, lines(c.level1)) << c.name;
        EXPECT_EQ(levelText(LEVEL + 1, c.level2), lines(c.level2)) << c.name;
        ctrl(KEY_Z);  // one step, whatever the scope
        EXPECT_TRUE(mapFileBytes() == before) << c.name;
    }
}

// Replace reaches every edge of the level, and with A every level of the map: the glyph drawn
// around the border of levels 1, 45 and 90 is replaced where the scope holds, and only there.
TEST_F(ShapeOperationsTest, ReplaceReachesTheEdgesOfTheLevelAndEveryLevel) {
    constexpr int LEVELS[] = {1, 45, 90};
    const auto borderCellsOf = [](int level, uint8_t glyph) {
        int count = 0;
        for (int i = 0; i < LEVEL_SIDE; ++i) {
            for (int edge : {0, LEVEL_SIDE - 1}) {
                count += tileAt(edge, i, level) == glyph;
                count += i != 0 && i != LEVEL_SIDE - 1 && tileAt(i, edge, level) == glyph;
            }
        }
        return count;
    };
    constexpr int BORDER = 4 * (LEVEL_SIDE - 1);
    struct Case {
        uint8_t scope;
        int level;  // where it is asked
        const char* message;
        bool replacedOn[3];  // levels 1, 45, 90
    } cases[] = {
        {'l', 90, "Replaced glyph 219 in 124 cells on this level", {false, false, true}},
        {'l', 1, "Replaced glyph 219 in 124 cells on this level", {true, false, false}},
        {'a', 45, "Replaced glyph 219 in 372 cells on all 90 levels", {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        resetLevelStoreForTest();
        clearHistory();
        editorState.selecting = false;
        for (int level : LEVELS) {
            for (int i = 0; i < LEVEL_SIDE; ++i) {
                for (int edge : {0, LEVEL_SIDE - 1}) {
                    setTileAt(edge, i, level, FULL_BLOCK_GLYPH);
                    setTileAt(i, edge, level, FULL_BLOCK_GLYPH);
                }
            }
        }
        goToLevel(c.level);
        chooseBrush(FLOOR_GLYPH);
        cursorTo(LEVEL_SIDE - 1, LEVEL_SIDE - 1);
        ctrl(KEY_H);
        typeByte(c.scope);
        EXPECT_EQ(editorState.message, c.message);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(borderCellsOf(LEVELS[k], FLOOR_GLYPH), c.replacedOn[k] ? BORDER : 0)
                << "level " << LEVELS[k];
        }
    }
}

}  // namespace
}  // namespace glyphcave
