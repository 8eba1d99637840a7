#include "editor/edits/edit_operations.h"

#include <algorithm>
#include <functional>

#include "editor/view/screen_layout.h"
#include "editor_fixture.h"
#include "levels/wall_joining.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using test::drawRows;
using test::lines;
using test::rowsText;

constexpr int LEVEL = 1;

struct EditOperationsTest : test::EditorTest {};

// A level drawn from row 1, column 1, the cursor put at (row, col), the keys typed, the same
// rectangle read back.
struct EditCase {
    const char* name;
    std::initializer_list<std::string_view> before;
    // Cell of the level, not of the picture: as pictures are drawn from (1, 1), that cell is the
    // picture's top left corner.
    int row, col;
    std::function<void()> keys;
    // Needs at least one row, and rows of equal width, because the first row sets the width that
    // is read back.
    std::initializer_list<std::string_view> after;
};

// Levels, history, brush and modes are reset for each case, so a case does not depend on what an
// earlier one painted or left switched on.
void runCases(const EditCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const EditCase& c = cases[i];
        resetLevelStoreForTest();
        clearHistory();
        editorState.level = LEVEL;
        editorState.drawMode = false;
        editorState.selecting = false;
        chooseBrush(FLOOR_GLYPH);
        drawRows(LEVEL, 1, 1, c.before);
        test::EditorTest::cursorTo(c.row, c.col);
        c.keys();
        const std::string_view first = *c.after.begin();
        // Counts glyphs, not bytes, by skipping UTF-8 continuation bytes (binary 10xxxxxx). The
        // row "..█  " has 7 bytes, two of them continuation bytes of the block, which gives a
        // width of 5.
        const int width = static_cast<int>(std::count_if(
            first.begin(), first.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
        // EXPECT rather than ASSERT, so one failing case does not keep the remaining ones from
        // running; the name tells which one failed.
        EXPECT_EQ(rowsText(LEVEL, 1, 1, static_cast<int>(c.after.size()), width), lines(c.after))
            << c.name;
    }
}

using T = test::EditorTest;

TEST_F(EditOperationsTest, PaintFillDrawModeAndStart) {
    const EditCase cases[] = {
        {"Space paints the brush", {"   ", "   "}, 1, 2, [] { T::typeByte(' '); }, {" . ", "   "}},
        {"brush 4 then Space paints an exit",
         {"   "},
         1,
         1,
         [] {
             T::typeByte('4');
             T::typeByte(' ');
         },
         {"^  "}},
        {"fill takes the four-connected region of the same glyph",
         {"  █  ", "███ █", "  █  "},
         1,
         1,
         [] { T::typeByte('f'); },
         {"..█  ", "███ █", "  █  "}},
        {"fill does not pass where two cells touch only at a corner",
         {" █ ", "█  "},
         1,
         1,
         [] { T::typeByte('f'); },
         {".█ ", "█  "}},
        {"fill around a wall ring stays outside it",
         {"     ", " ███ ", " █ █ ", " ███ "},
         1,
         1,
         [] { T::typeByte('F'); },
         {".....", ".███.", ".█ █.", ".███."}},
        {"draw mode paints the cell it is switched on in and every cell entered",
         {"     ", "     "},
         1,
         1,
         [] {
             // Switching on paints (1, 1) at once, the three moves paint (1, 2), (1, 3) and (2,
             // 3), and after the second Tab the step to (2, 4) leaves that cell blank.
             T::typeByte('\t');
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_DOWN);
             T::typeByte('\t');
             T::typeKey(KEY_RIGHT);
         },
         {"...  ", "  .  "}},
        {"Ctrl + arrow in draw mode paints the four cells it passes, after the first",
         {"      "},
         1,
         1,
         [] {
             T::typeByte('\t');
             // Tab has painted column 1 and the jump adds columns 2 to 5. The sixth cell stays
             // blank, which shows that the move ends after four cells.
             T::typeKeyHolding(KEY_CTRL, KEY_RIGHT);
         },
         {"..... "}},
        {"C takes the glyph under the cursor as the brush",
         {"█   "},
         1,
         1,
         [] {
             T::typeByte('c');
             T::typeKey(KEY_RIGHT);
             T::typeByte(' ');
         },
         {"██  "}},
        {"P moves the start", {"@.."}, 1, 3, [] { T::typeByte('p'); }, {"..@"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(EditOperationsTest, TheWallBrushJoinsItselfAndItsNeighbours) {
    const EditCase cases[] = {
        {"a line of walls",
         {"....", "...."},
         1,
         1,
         [] {
             // Space repaints the cell that Tab has just painted, which must change nothing. The
             // corner at (1, 3) has wall to its left and below, hence ╗, while the two ends have
             // one neighbour each.
             T::typeByte('2');
             T::typeByte('\t');
             T::typeByte(' ');
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_DOWN);
         },
         {"╞═╗.", "..╨."}},
        {"erasing the middle leaves two ends",
         {"......"},
         1,
         1,
         [] {
             // Draws five walls in columns 1 to 5, leaves draw mode, steps back to column 3 and
             // paints floor there. Columns 2 and 4 lose a neighbour and must turn from ═ into ╡
             // and ╞.
             T::typeByte('2');
             T::typeByte('\t');
             T::typeByte(' ');
             for (int i = 0; i < 4; ++i) {
                 T::typeKey(KEY_RIGHT);
             }
             T::typeByte('\t');
             T::typeKey(KEY_LEFT);
             T::typeKey(KEY_LEFT);
             T::typeByte('1');
             T::typeByte(' ');
         },
         {"╞╡.╞╡."}},
        {"a wall painted beside a wall joins it, and it joins back",
         {"║..", "..."},
         2,
         1,
         [] {
             T::typeByte('2');
             T::typeByte(' ');
         },
         {"╥..", "╨.."}},
        {"a wall fill joins the whole region",
         {"   ", "   ", "█.."},
         1,
         1,
         [] {
             // The six blank cells become one joined block. Its lower left corner is ╚ although a
             // full block lies beneath it, so the full block does not count as a wall to join.
             T::typeByte('2');
             T::typeByte('f');
         },
         {"╔╦╗", "╚╩╝", "█.."}},
        {"a fixed wall glyph from the palette stays as chosen, its neighbours join",
         {"║", "."},
         2,
         1,
         [] {
             // Sets the glyph itself instead of pressing 2 for the joining brush. The painted ═
             // therefore ignores the wall above it, yet that wall still turns from ║ into ╥ to
             // meet it.
             chooseBrush(WALL_HORIZONTAL);
             T::typeByte(' ');
         },
         {"╥", "═"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(EditOperationsTest, SelectionsCopyCutAndPasteAcrossLevels) {
    const EditCase cases[] = {
        {"Shift + arrows mark, Ctrl+C copies, Ctrl+V floats it at the cursor, Enter places it",
         {"^█   ", "█.   "},
         1,
         1,
         [] {
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_DOWN);
             T::ctrl(KEY_C);
             T::cursorTo(1, 4);
             T::ctrl(KEY_V);
             T::typeByte(13);
         },
         {"^█ ^█", "█. █."}},
        {"a block wider than it is high pastes row by row",
         {"^█.   ", "█^ ..."},
         1,
         1,
         [] {
             // Marks three columns by two rows. With unequal sides, mixing up rows and columns in
             // the copy or the paste would give a different picture, which the square block above
             // could not show.
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_DOWN);
             T::ctrl(KEY_C);
             T::cursorTo(1, 4);
             T::ctrl(KEY_V);
             T::typeByte(13);
         },
         {"^█.^█.", "█^ █^ "}},
        {"Ctrl+X leaves blanks",
         {"...."},
         1,
         2,
         [] {
             T::typeKeyHolding(KEY_RIGHT_SHIFT, KEY_RIGHT);
             T::ctrl(KEY_X);
             T::cursorTo(1, 4);
             T::ctrl(KEY_V);
             T::typeByte(' ');  // Space places it too
         },
         {".  ."}},
        {"a paste at the edge is clipped to the level",
         {"^^"},
         1,
         1,
         [] {
             // The picture covers columns 1 and 2, so this case shows that the source survives a
             // clipped paste; the edge itself is checked after the table.
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
             T::ctrl(KEY_C);
             T::cursorTo(1, 31);
             T::ctrl(KEY_V);
             T::typeByte(13);
             T::cursorTo(1, 1);
         },
         {"^^"}},
        {"without a selection the cursor's cell is copied",
         {"█  "},
         1,
         1,
         [] {
             T::ctrl(KEY_C);
             T::typeKey(KEY_RIGHT);
             T::typeKey(KEY_RIGHT);
             T::ctrl(KEY_V);
             T::typeByte(13);
         },
         {"█ █"}},
    };
    runCases(cases, std::size(cases));

    // A paste at the last column keeps its first column only: nothing wraps to the next row.
    resetLevelStoreForTest();
    // The ^ fits at column 31, the last one, while the █ beside it would need column 32 and has to
    // be dropped.
    drawRows(LEVEL, 1, 1, {"^█"});
    cursorTo(1, 1);
    typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
    ctrl(KEY_C);
    cursorTo(1, 31);
    ctrl(KEY_V);
    typeByte(13);
    EXPECT_EQ(tileAt(1, 31, LEVEL), EXIT_GLYPH);
    EXPECT_EQ(tileAt(2, 0, LEVEL), 0);

    // The clipboard stays when the level changes.
    cursorTo(1, 1);
    // Level 1 still holds the ^█ drawn for the check above, and that is what gets copied here.
    typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
    ctrl(KEY_C);
    typeKey(KEY_PAGE_DOWN);
    EXPECT_EQ(editorState.level, LEVEL + 1);
    EXPECT_FALSE(editorState.selecting);
    cursorTo(5, 5);
    ctrl(KEY_V);
    typeByte(13);
    EXPECT_EQ(rowsText(LEVEL + 1, 5, 5, 1, 2), "^█\n");
}

TEST_F(EditOperationsTest, EveryKindOfChangeIsUndoneAndRedone) {
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"paint", [] { T::typeByte(' '); }},
        {"fill", [] { T::typeByte('f'); }},
        {"a wall with its neighbours",
         [] {
             T::typeByte('2');
             T::typeByte(' ');
         }},
        {"a draw-mode move",
         [] {
             // One Ctrl+Z has to take all of this back, so the cell painted by Tab and the four
             // passed on the way down must form a single change.
             T::typeByte('\t');
             T::typeKeyHolding(KEY_CTRL, KEY_DOWN);
             T::typeByte('\t');
         }},
        {"a start move", [] { T::typeByte('p'); }},
        {"a paste",
         [] {
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
             T::ctrl(KEY_C);
             T::cursorTo(3, 3);
             T::ctrl(KEY_V);
             T::typeByte(13);
         }},
        {"a cut",
         [] {
             T::typeKeyHolding(KEY_LEFT_SHIFT, KEY_DOWN);
             T::ctrl(KEY_X);
         }},
        {"a level copy",
         [] {
             T::typeByte('l');
             T::typeText("7\r");
         }},
    };
    for (const Case& c : cases) {
        // The previous case ends with its change redone, so map, history, level and brush all have
        // to be set up again.
        resetLevelStoreForTest();
        clearHistory();
        goToLevel(LEVEL);
        chooseBrush(FLOOR_GLYPH);
        drawRows(LEVEL, 1, 1, {"@║█ ", "║ ^ ", "█   "});
        cursorTo(1, 2);
        const std::string before = mapFileBytes();
        c.change();
        const std::string after = mapFileBytes();
        // A change that altered nothing would make the undo and redo checks below pass without
        // proving anything.
        ASSERT_FALSE(after == before) << c.name;
        // Undo is pressed from an unrelated level, so it must also bring the editor back to the
        // level it changed: 7 for the level copy, as that is the one written to, and 1 for the
        // others.
        goToLevel(30);
        ctrl(KEY_Z);
        EXPECT_TRUE(mapFileBytes() == before) << c.name;
        EXPECT_EQ(editorState.level, c.name == std::string("a level copy") ? 7 : LEVEL) << c.name;
        ctrl(KEY_Y);
        EXPECT_TRUE(mapFileBytes() == after) << c.name;
        ctrl(KEY_Y);  // nothing more to redo
        EXPECT_TRUE(mapFileBytes() == after) << c.name;
    }
}

TEST_F(EditOperationsTest, UndoHasNoLimitAndANewChangeEndsTheRedos) {
    // Painting goes down each column, so the first two changes are (0, 0) and (1, 0); the redo
    // checks at the end rely on that order.
    for (int col = 0; col < LEVEL_SIDE; ++col) {
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            cursorTo(row, col);
            typeByte(' ');
        }
    }
    // One undo for each painted cell. A history that dropped its oldest entries would leave some
    // floor behind and fail the comparison with an empty map.
    for (int i = 0; i < LEVEL_SIDE * LEVEL_SIDE; ++i) {
        ctrl(KEY_Z);
    }
    EXPECT_TRUE(mapFileBytes() == std::string(MAP_FILE_BYTES, '\0'));
    ctrl(KEY_Z);
    EXPECT_NE(editorState.message.find("Nothing to undo"), std::string::npos);
    // Redoes the first paint alone, at (0, 0). The exit painted next at (5, 5) is a new change and
    // discards the waiting redos, so the second Ctrl+Y finds nothing to do.
    ctrl(KEY_Y);
    cursorTo(5, 5);
    typeByte('4');
    typeByte(' ');
    ctrl(KEY_Y);
    EXPECT_EQ(tileAt(1, 0, LEVEL), 0);  // the second paint, column by column, stays undone
    EXPECT_EQ(tileAt(0, 0, LEVEL), FLOOR_GLYPH);
    EXPECT_EQ(tileAt(5, 5, LEVEL), EXIT_GLYPH);
}

TEST_F(EditOperationsTest, LevelCopyGoToAndPaletteAskInThePanel) {
    drawRows(LEVEL, 2, 2, {"@.^"});
    typeByte('l');
    typeText("12\r");
    EXPECT_EQ(rowsText(12, 2, 2, 1, 3), "@.^\n");
    typeByte('L');
    typeText("1\r");  // onto itself
    EXPECT_TRUE(editorState.messageIsError);
    typeByte('g');
    typeText("12\r");
    EXPECT_EQ(editorState.level, 12);
    // One number below and one above the levels, a text that is no number, and an empty answer;
    // each must leave the editor on level 12.
    for (const char* refused : {"0\r", "91\r", "x\r", "\r"}) {
        typeByte('g');
        typeText(refused);
        EXPECT_EQ(editorState.level, 12) << refused;
        EXPECT_TRUE(editorState.messageIsError) << refused;
    }
    typeByte('g');
    typeText("3");
    typeByte(27);  // Escape: nothing happens
    EXPECT_EQ(editorState.level, 12);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    typeKey(KEY_PAGE_UP);
    EXPECT_EQ(editorState.level, 11);

    typeByte('b');
    EXPECT_EQ(editorState.mode, EditorMode::PALETTE);
    for (int i = 0; i < 3; ++i) {
        typeKey(KEY_DOWN);  // from floor (16) to full block (19)
    }
    typeByte(13);
    EXPECT_EQ(editorState.brushGlyph, FULL_BLOCK_GLYPH);
    // A full block picked from the palette is a plain glyph and must not switch on the brush that
    // joins walls.
    EXPECT_FALSE(editorState.wallBrush);
}

// On a German keyboard Z and Y swap places, on a French one Z sits where a US keyboard has W:
// the key that bears the letter undoes or redoes, wherever it is.
TEST_F(EditOperationsTest, CtrlShortcutsFollowTheLetterOnTheKey) {
    struct Layout {
        const char* name;
        uint8_t zKey, yKey;  // positions of the keys labelled Z and Y
    };
    // Scan code 21 bears Y on the US keyboard but Z on the German one, so going by position would
    // redo there where the user asked for undo.
    for (const Layout& layout :
         {Layout{"US", 44, 21}, Layout{"German", 21, 44}, Layout{"French", 17, 21}}) {
        clearHistory();
        const std::string before = mapFileBytes();
        cursorTo(4, 4);
        typeByte(' ');
        const std::string after = mapFileBytes();
        ASSERT_TRUE(after != before) << layout.name;
        // Ctrl goes down once and stays down for both letters, each queued with its key's position
        // and the letter it bears.
        headless::queueKeyDown(KEY_CTRL);
        headless::queueCtrlLetter(layout.zKey, 'z');
        editorPass();
        EXPECT_TRUE(mapFileBytes() == before) << layout.name;
        headless::advanceClock(1);
        headless::queueCtrlLetter(layout.yKey, 'y');
        // The release is stamped a tenth of a second ahead of the clock, so that Ctrl still counts
        // as held when the Y is handled.
        headless::queueKeyUp(KEY_CTRL, clockSeconds() + 0.1);
        editorPass();
        EXPECT_TRUE(mapFileBytes() == after) << layout.name;
        // Moves the clock past the release and lets a pass take it in, so that Ctrl is up before
        // the next line presses it again.
        headless::advanceClock(1);
        editorPass();
        // Takes back the redone paint. Otherwise the next layout would paint floor on floor and
        // its check for a change would fail.
        ctrl(KEY_Z);
    }
}

}  // namespace
}  // namespace glyphcave
