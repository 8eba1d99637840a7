#include <functional>

#include "editor/edits/edit_operations.h"
#include "editor/edits/shape_operations.h"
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

constexpr uint8_t ENTER = 13;

struct CursorSelectionTest : test::EditorTest {
    static void shift(uint8_t scanCode) { typeKeyHolding(KEY_LEFT_SHIFT, scanCode); }
    static void goTo(const std::string& text) {
        typeByte('g');
        typeText(text);
        typeByte(ENTER);
    }
    static std::string marked() {
        int top, left, bottom, right;
        selectionBounds(top, left, bottom, right);
        return editorState.selecting ? std::to_string(top) + "," + std::to_string(left) + "-" +
                                           std::to_string(bottom) + "," + std::to_string(right)
                                     : "none";
    }
};

TEST_F(CursorSelectionTest, GGoesToALevelACellOrBoth) {
    struct Case {
        const char* typed;
        int level, row, col;  // where the editor stands after it, from level 3, row 4, col 5
        bool refused;
    } cases[] = {
        {"45", 45, 4, 5, false},       {"12,7", 3, 12, 7, false}, {"45:12,7", 45, 12, 7, false},
        {"9: 0, 31", 9, 0, 31, false}, {"91", 3, 4, 5, true},     {"0", 3, 4, 5, true},
        {"32,0", 3, 4, 5, true},       {"12,", 3, 4, 5, true},    {"45:", 3, 4, 5, true},
        {"91:1,1", 3, 4, 5, true},     {"1,2,3", 3, 4, 5, true},  {"", 3, 4, 5, true},
        {"x:1,1", 3, 4, 5, true},
    };
    for (const Case& c : cases) {
        goToLevel(3);
        cursorTo(4, 5);
        editorState.message.clear();
        goTo(c.typed);
        EXPECT_EQ(editorState.mode, EditorMode::EDITING) << c.typed;
        EXPECT_EQ(editorState.level, c.level) << c.typed;
        EXPECT_EQ(editorState.cursorRow, c.row) << c.typed;
        EXPECT_EQ(editorState.cursorCol, c.col) << c.typed;
        EXPECT_EQ(editorState.messageIsError, c.refused) << c.typed << ": " << editorState.message;
    }
    // Then a paint lands on that very cell.
    goTo("2:12,7");
    typeByte(' ');
    EXPECT_EQ(tileAt(12, 7, 2), FLOOR_GLYPH);
    EXPECT_EQ(undoHistory.done.size(), 1u);
}

TEST_F(CursorSelectionTest, HomeEndAndTheirCtrlAndShiftForms) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        int row, col;
        const char* marked;
    } cases[] = {
        {"Home", [] { T::typeKey(KEY_HOME); }, 10, 0, "none"},
        {"End", [] { T::typeKey(KEY_END); }, 10, 31, "none"},
        {"Ctrl+Home", [] { T::typeKeyHolding(KEY_CTRL, KEY_HOME); }, 0, 0, "none"},
        {"Ctrl+End", [] { T::typeKeyHolding(KEY_CTRL, KEY_END); }, 31, 31, "none"},
        {"Shift+End marks the rest of the row", [] { shift(KEY_END); }, 10, 31, "10,20-10,31"},
        {"Shift+Home after Shift+End turns the mark about its start",
         [] {
             shift(KEY_END);
             shift(KEY_HOME);
         },
         10, 0, "10,0-10,20"},
    };
    for (const Case& c : cases) {
        endSelection();
        cursorTo(10, 20);
        c.keys();
        EXPECT_EQ(editorState.cursorRow, c.row) << c.name;
        EXPECT_EQ(editorState.cursorCol, c.col) << c.name;
        EXPECT_EQ(marked(), c.marked) << c.name;
    }
}

TEST_F(CursorSelectionTest, CtrlAMarksTheLevelAndAMarkGrowsOrShrinksFromItsFarCorner) {
    ctrl(KEY_A);
    EXPECT_EQ(marked(), "0,0-31,31");
    typeByte('R');
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            ASSERT_EQ(tileAt(row, col, 1), FLOOR_GLYPH) << row << "," << col;
        }
    }
    EXPECT_EQ(undoHistory.done.size(), 1u);
    shift(KEY_LEFT);
    shift(KEY_UP);
    EXPECT_EQ(marked(), "0,0-30,30");

    // A mark made, Shift let go, another key in between: Shift+arrows go on from its far corner.
    endSelection();
    cursorTo(5, 5);
    shift(KEY_RIGHT);
    shift(KEY_DOWN);
    ctrl(KEY_C);
    shift(KEY_RIGHT);
    EXPECT_EQ(marked(), "5,5-6,7");
    shift(KEY_UP);
    shift(KEY_UP);
    EXPECT_EQ(marked(), "4,5-5,7");
    typeKey(KEY_RIGHT);  // a move without Shift ends it
    EXPECT_EQ(marked(), "none");
}

TEST_F(CursorSelectionTest, UndoAndRedoPutBackTheSelectionTheStepWasMadeWith) {
    cursorTo(2, 2);
    shift(KEY_RIGHT);
    shift(KEY_RIGHT);
    typeByte('r');
    typeKey(KEY_DOWN);  // the mark ends, the cursor moves on
    typeByte(' ');      // a step made with no mark
    ctrl(KEY_Z);
    EXPECT_EQ(marked(), "none");
    EXPECT_EQ(editorState.cursorRow, 3);
    ctrl(KEY_Z);
    EXPECT_EQ(marked(), "2,2-2,4");
    EXPECT_EQ(editorState.cursorCol, 4);  // the far corner, so Shift+Left shrinks it
    shift(KEY_LEFT);
    EXPECT_EQ(marked(), "2,2-2,3");
    ctrl(KEY_Y);
    EXPECT_EQ(marked(), "2,2-2,4");
    EXPECT_EQ(rowsText(1, 2, 2, 1, 3), "...\n");
}

TEST_F(CursorSelectionTest, SelectSameMarksEveryCellOfTheGlyphOrOfAllWalls) {
    struct Case {
        const char* name;
        int row, col;  // where S is pressed
        std::function<void()> keys;
        std::initializer_list<std::string_view> after;
    } cases[] = {
        {"on floor, Ctrl+X blanks every floor cell and nothing else",
         1,
         1,
         [] { T::ctrl(KEY_X); },
         {"  ^ ██", "╔═╗   ", "╚═╝ ^ "}},
        {"on a wall, the fill takes every wall glyph",
         2,
         2,
         [] {
             T::typeByte('5');
             T::typeByte('f');
         },
         {"..^.██", "███...", "███.^."}},
        {"on the exit, Shift+R paints only the exits",
         1,
         3,
         [] {
             T::typeByte('3');
             T::typeByte('R');
         },
         {".. .██", "╔═╗...", "╚═╝. ."}},
        {"on a wall, replace S takes all walls in one go",
         2,
         1,
         [] {
             T::typeByte('1');
             T::ctrl(KEY_H);
             T::typeByte('w');
             T::typeByte('s');
         },
         {"..^.██", "......", "....^."}},
    };
    for (const Case& c : cases) {
        resetLevelStoreForTest();
        clearHistory();
        endSelection();
        chooseBrush(FLOOR_GLYPH);
        drawRows(1, 1, 1, {"..^.██", "╔═╗...", "╚═╝.^."});
        const std::string before = mapFileBytes();
        cursorTo(c.row, c.col);
        typeByte('s');
        EXPECT_TRUE(editorState.selectedSame) << c.name;
        c.keys();
        EXPECT_EQ(rowsText(1, 1, 1, 3, 6), lines(c.after)) << c.name;
        ctrl(KEY_Z);
        EXPECT_TRUE(mapFileBytes() == before) << c.name;
        EXPECT_TRUE(editorState.selectedSame) << c.name << ": undo marks the cells again";
    }
    // The panel counts them, and the marked cells show.
    resetLevelStoreForTest();
    drawRows(1, 1, 1, {"╔═╗", "╚═╝"});
    cursorTo(1, 1);
    typeByte('S');
    EXPECT_NE(editorState.message.find("Selected 6 cells of every wall glyph"), std::string::npos)
        << editorState.message;
    EXPECT_TRUE(inSelection(2, 3));
    EXPECT_FALSE(inSelection(3, 1));
    EXPECT_FALSE(inSelection(1, 4));
}

TEST_F(CursorSelectionTest, ReplacingWallsLeavesTheRestJoined) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::initializer_list<std::string_view> after;
    } cases[] = {
        {"every wall glyph, in one go",
         [] {
             T::cursorTo(1, 1);
             T::typeByte('1');
             T::ctrl(KEY_H);
             T::typeByte('W');
             EXPECT_TRUE(editorState.replaceAllWalls);
             T::typeByte('l');
         },
         {"..  ", "..  ", "    ", "... "}},
        {"one glyph alone: the walls left beside it join again",
         [] {
             T::cursorTo(1, 2);
             T::typeByte('1');
             T::ctrl(KEY_H);
             T::typeByte('l');
         },
         {"╥.  ", "╚╡  ", "    ", "╞═╡ "}},
        {"W twice is the one glyph again",
         [] {
             T::cursorTo(4, 2);
             T::typeByte('4');
             T::ctrl(KEY_H);
             T::typeByte('w');
             T::typeByte('w');
             T::typeByte('l');
         },
         {"╔╗  ", "╚╝  ", "    ", "╬^╬ "}},
        {"a wall glyph from the palette stays as it is",
         [] {
             T::cursorTo(1, 1);
             editorState.brushGlyph = WALL_CROSS;
             editorState.wallBrush = false;
             T::ctrl(KEY_H);
             T::typeByte('l');
         },
         {"╬╗  ", "╚╝  ", "    ", "╞═╡ "}},
    };
    for (const Case& c : cases) {
        resetLevelStoreForTest();
        clearHistory();
        endSelection();
        drawRows(1, 1, 1, {"╔╗  ", "╚╝  ", "    ", "╞═╡ "});
        c.keys();
        EXPECT_EQ(editorState.mode, EditorMode::EDITING) << c.name;
        EXPECT_EQ(rowsText(1, 1, 1, 4, 4), lines(c.after)) << c.name;
        EXPECT_EQ(undoHistory.done.size(), 1u) << c.name;
    }
}

TEST_F(CursorSelectionTest, TheFrameHasRulersEveryFifthRowAndColumn) {
    editorState.redraw = true;
    editorPass();
    const uint32_t* page = screen();
    const int bottom = LEVEL_SCREEN_OFFSET + LEVEL_SIDE;
    // Column 10 is ticked on the frame and numbered under it; row 25 right of it.
    EXPECT_TRUE(
        test::cellShows(page, 1, 10 + LEVEL_SCREEN_OFFSET, 194, EDITOR_FRAME_COLOUR, BLACK));
    EXPECT_EQ(test::rowText(page, bottom + 1, 1, 34), " 0    5    10   15   20   25   30 ");
    EXPECT_EQ(test::rowText(page, 25 + LEVEL_SCREEN_OFFSET, bottom + 1, bottom + 2), "25");
    EXPECT_EQ(test::rowText(page, 24 + LEVEL_SCREEN_OFFSET, bottom + 1, bottom + 2), "  ");
    EXPECT_TRUE(
        test::cellShows(page, 25 + LEVEL_SCREEN_OFFSET, bottom, 180, EDITOR_FRAME_COLOUR, BLACK));
}

}  // namespace
}  // namespace glyphcave
