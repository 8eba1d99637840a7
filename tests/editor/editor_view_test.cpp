#include "editor/view/screen_layout.h"

#include "editor/edits/edit_operations.h"
#include "editor/view/editing_panel.h"
#include "editor_fixture.h"
#include "shell/colours.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::drawRows;
using test::readCell;
using test::rowText;
using test::sameGlyph;

struct EditorViewTest : test::EditorTest {
    // Searches row by row from PANEL_COLUMN on, so text in the level area cannot match. A phrase
    // wrapped over two panel rows is not found; callers need a fragment that stays on one row.
    static bool panelShows(const std::string& text) {
        for (int row = 1; row <= SCREEN_ROWS; ++row) {
            if (rowText(screen(), row, PANEL_COLUMN).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(EditorViewTest, TheLevelSitsInAFrameWithEveryRowAndColumnOnScreen) {
    drawRows(1, 0, 0, {"^"});
    drawRows(1, 31, 31, {"█"});
    drawRows(1, 5, 6, {".@."});
    cursorTo(5, 6);
    editorState.redraw = true;
    editorPass();
    const uint32_t* page = screen();
    // Store (0, 0) and (31, 31) land on screen (2, 2) and (33, 33), inside the frame; the exit
    // no floor reaches is marked.
    EXPECT_TRUE(cellShows(page, 2, 2, EXIT_GLYPH, LIT_COLOUR, FINDING_BACKGROUND));
    EXPECT_TRUE(cellShows(page, 33, 33, FULL_BLOCK_GLYPH, LIT_COLOUR, BLACK));
    EXPECT_TRUE(cellShows(page, 1, 1, 218, EDITOR_FRAME_COLOUR, BLACK));
    EXPECT_TRUE(cellShows(page, 34, 34, 217, EDITOR_FRAME_COLOUR, BLACK));
    EXPECT_TRUE(cellShows(page, 1, 20, 196, EDITOR_FRAME_COLOUR, BLACK));
    EXPECT_TRUE(cellShows(page, 20, 34, 179, EDITOR_FRAME_COLOUR, BLACK));
    // The cursor, inverted, on the floor left of the start; the start shows the player.
    EXPECT_TRUE(cellShows(page, 7, 8, FLOOR_GLYPH, BLACK, LIT_COLOUR));
    EXPECT_TRUE(cellShows(page, 7, 9, PLAYER_GLYPH, LIT_COLOUR, BLACK));
    // The cursor goes from store (5, 6) to (5, 7), so the inverted colours pass to the start's
    // cell and the floor at screen (7, 8) must get its normal colours back.
    typeKey(KEY_RIGHT);
    EXPECT_TRUE(cellShows(screen(), 7, 9, PLAYER_GLYPH, BLACK, LIT_COLOUR));
    EXPECT_TRUE(cellShows(screen(), 7, 8, FLOOR_GLYPH, LIT_COLOUR, BLACK));
    // The panel gives the tile stored under the cursor, not what the page shows there: the page
    // has the player at (5, 7), yet the glyph reads 249.
    EXPECT_TRUE(panelShows("Cursor: row 5, column 7, glyph 249"));
    EXPECT_TRUE(panelShows("Start: row 5, column 7"));
    EXPECT_TRUE(panelShows("Map: test"));
    EXPECT_TRUE(panelShows("Level 1 of 90"));
    EXPECT_TRUE(panelShows("Draw mode: off"));
    EXPECT_TRUE(panelShows("Brush: glyph 249"));
    typeByte('2');
    typeByte('\t');
    EXPECT_TRUE(panelShows("Brush: 2 wall, joins its wall neighbours"));
    EXPECT_TRUE(panelShows("Draw mode: on"));
    typeKey(KEY_DOWN);
    EXPECT_TRUE(panelShows("* unsaved changes"));
}

TEST_F(EditorViewTest, TheCheckIsLiveAndMarksTheCellsBehindItsFindings) {
    // Store row 11 holds wall at column 10, the start at 11, floor at 12, wall at 13 and the exit
    // at 14. That puts the exit at screen (13, 16) and the floor at (13, 14).
    drawRows(1, 10, 10, {"█████", "█@.█^", "█████"});
    editorState.redraw = true;
    editorPass();
    EXPECT_TRUE(panelShows("Check: unplayable"));
    EXPECT_TRUE(panelShows("but none lies beside a cell"));
    // The walled-off exit is marked; the floor is not.
    EXPECT_TRUE(cellShows(screen(), 13, 16, EXIT_GLYPH, LIT_COLOUR, FINDING_BACKGROUND));
    EXPECT_TRUE(cellShows(screen(), 13, 14, FLOOR_GLYPH, LIT_COLOUR, BLACK));
    // Opening the wall makes it playable but odd (too few cells for the enemies).
    cursorTo(11, 13);
    // Space paints the brush at the cursor, turning the wall at (11, 13) into the passage between
    // the floor at (11, 12) and the exit at (11, 14).
    typeByte(' ');
    EXPECT_TRUE(panelShows("Check: odd"));
    EXPECT_TRUE(cellShows(screen(), 13, 16, EXIT_GLYPH, LIT_COLOUR, BLACK));
    // A big open level is ok.
    for (int row = 2; row <= 29; ++row) {
        // These 28 by 28 cells keep clear of rows and columns 0, 1 and 31, where floor is itself a
        // finding. They also overwrite the walls and the exit at (11, 14), so the old exit is gone
        // when 4 and Space paint at the cursor on (11, 13).
        for (int col = 2; col <= 29; ++col) {
            setTileAt(row, col, 1, FLOOR_GLYPH);
        }
    }
    typeByte('4');
    typeByte(' ');
    EXPECT_TRUE(panelShows("Check: ok"));
}

TEST_F(EditorViewTest, SelectionsShowAndThePlayerViewIsTheGamesOwn) {
    for (int row = 1; row <= 30; ++row) {
        drawRows(1, row, 1, {std::string(30, '.')});
    }
    drawRows(1, 15, 15, {"@"});
    drawRows(1, 15, 17, {"█"});
    cursorTo(15, 15);
    typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
    // The cursor has moved on to (15, 16), so the cell read is the selection's first one, store
    // (15, 15), free of the cursor's inverted colours.
    EXPECT_TRUE(cellShows(screen(), 17, 17, PLAYER_GLYPH, LIT_COLOUR, SELECTION_BACKGROUND));
    EXPECT_TRUE(panelShows("Selection: rows 15..15, columns 15..16"));

    // The player view puts store (15, 15) at screen (15, 15), without the shift of the editing
    // view. The cell at (15, 18) does hold floor, so a blank there means that the wall at (15, 17)
    // hides it.
    typeByte('v');
    const uint32_t* page = screen();
    EXPECT_EQ(rowText(page, 32, 1, 8), "LEVEL =1");
    EXPECT_EQ(rowText(page, 33, 1, 9), "WHIPS =20");
    // Sight from the start in the game's colours: the player, the wall two columns right,
    // nothing beyond it, nothing of the frame.
    EXPECT_TRUE(cellShows(page, 15, 15, PLAYER_GLYPH, LIT_COLOUR, BLACK));
    EXPECT_TRUE(cellShows(page, 15, 17, FULL_BLOCK_GLYPH, LIT_COLOUR, BLACK));
    EXPECT_TRUE(sameGlyph(readCell(page, 15, 18).glyph, ' '));
    EXPECT_TRUE(sameGlyph(readCell(page, 1, 1).glyph, ' '));
    EXPECT_FALSE(seenAt(15, 16, 1));  // nothing of it stays seen
    typeByte('x');                    // any key returns
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_TRUE(panelShows("Check:"));
}

TEST_F(EditorViewTest, HelpListsEveryKeyAndTheOverviewEveryLevel) {
    typeKey(KEY_F1);
    const std::string help = test::pageText(screen());
    for (const char* key : {"Arrow keys",
                            "Ctrl + arrow",
                            "Page Up / Down",
                            "G ",
                            "1 2 3 4 5",
                            "B ",
                            "C ",
                            "Space",
                            "Tab",
                            "F ",
                            "P ",
                            "Shift + arrows",
                            "Ctrl+C / Ctrl+X",
                            "Ctrl+V",
                            "L ",
                            "Ctrl+Z / Ctrl+Y",
                            "V / Shift+V",
                            "T / Shift+T",
                            "E ",
                            "O ",
                            "Ctrl+S",
                            "Esc",
                            "F1",
                            "Mouse"}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
    EXPECT_NE(help.find("A game plays a map's levels in order, from level 1 up to the first one"),
              std::string::npos);
    typeByte(' ');
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_EQ(tileAt(0, 0, 1), 0);  // the key that closed the help painted nothing

    drawRows(2, 2, 2, {"@^"});
    typeByte('o');
    EXPECT_NE(rowText(screen(), 3).find("level 1  unplayable"), std::string::npos);
    EXPECT_NE(rowText(screen(), 4).find("level 2  odd"), std::string::npos);
    // Level 3 has no floor, so the map ends after level 2 and the rest is never played.
    EXPECT_NE(rowText(screen(), 5).find("level 3  not played"), std::string::npos);
    EXPECT_NE(rowText(screen(), 32).find("level 90  not played"), std::string::npos);
    EXPECT_NE(rowText(screen(), 1).find("(a game plays levels 1..2)"), std::string::npos);
    EXPECT_NE(rowText(screen(), OVERVIEW_FIGURES_ROW).find("Level 1: No exit  Enemy cells 0"),
              std::string::npos);
    typeKey(KEY_DOWN);
    typeKey(KEY_RIGHT);  // thirty levels on
    typeByte(13);
    EXPECT_EQ(editorState.level, 32);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    typeByte('O');
    typeByte(27);
    EXPECT_EQ(editorState.level, 32);
}

TEST_F(EditorViewTest, FindingsBeyondThePanelScrollWithTheBrackets) {
    // Floor on every border row and column: six long findings, more than the panel holds.
    for (int i = 0; i < LEVEL_SIDE; ++i) {
        for (int edge : {0, 1, 31}) {
            setTileAt(edge, i, 1, FLOOR_GLYPH);
            setTileAt(i, edge, 1, FLOOR_GLYPH);
        }
    }
    const int total = findingLineCount();
    ASSERT_GT(total, PANEL_FINDING_LINES);
    const int shown = PANEL_SCROLLED_LINES;
    auto statusLine = [] {
        // On a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so erase
        // empties the string instead of throwing.
        std::string text =
            rowText(screen(), PANEL_FINDINGS_ROW + PANEL_FINDING_LINES - 1, PANEL_COLUMN);
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    auto firstLine = [] { return rowText(screen(), PANEL_FINDINGS_ROW, PANEL_COLUMN); };
    editorState.redraw = true;
    editorPass();
    EXPECT_EQ(statusLine(), "  lines 1-6 of " + std::to_string(total) + ": [ and ] scroll");
    const std::string top = firstLine();
    const std::string second = rowText(screen(), PANEL_FINDINGS_ROW + 1, PANEL_COLUMN);
    typeByte(']');
    EXPECT_EQ(statusLine(), "  lines 2-7 of " + std::to_string(total) + ": [ and ] scroll");
    EXPECT_EQ(firstLine(), second);
    for (int i = 0; i < total + 5; ++i) {
        typeByte(']');  // held to the last line
    }
    EXPECT_EQ(statusLine(), "  lines " + std::to_string(total - shown + 1) + "-" +
                                std::to_string(total) + " of " + std::to_string(total) +
                                ": [ and ] scroll");
    for (int i = 0; i < total + 5; ++i) {
        typeByte('[');
    }
    EXPECT_EQ(firstLine(), top);
    // The view has to be off the top before the level changes; otherwise a scroll position kept
    // across levels would go unnoticed.
    typeByte(']');
    typeKey(KEY_PAGE_DOWN);
    typeKey(KEY_PAGE_UP);  // another level shows its findings from the top
    EXPECT_EQ(firstLine(), top);
}

TEST_F(EditorViewTest, TheBorderWhereFloorMustNotGoIsShaded) {
    editorState.redraw = true;
    editorPass();
    // Positions are store ones. The border is uneven: two cells deep at the top and left (0 and 1)
    // but one deep at the bottom and right (31), so 2 and 30 are the outermost unshaded rows and
    // columns.
    struct Case {
        int row, col;
        bool shaded;
    } cases[] = {{0, 10, true},  {1, 10, true},   {31, 10, true}, {10, 0, true},
                 {10, 1, true},  {10, 31, true},  {2, 10, false}, {30, 10, false},
                 {10, 2, false}, {10, 30, false}, {15, 15, false}};
    for (const Case& c : cases) {
        EXPECT_TRUE(cellShows(screen(), c.row + LEVEL_SCREEN_OFFSET, c.col + LEVEL_SCREEN_OFFSET,
                              BLANK_GLYPH, LIT_COLOUR, c.shaded ? BORDER_BACKGROUND : BLACK))
            << c.row << ", " << c.col;
    }
    // A selection and a finding show over the shading.
    cursorTo(0, 5);
    typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
    EXPECT_TRUE(cellShows(screen(), 2, 7, BLANK_GLYPH, LIT_COLOUR, SELECTION_BACKGROUND));
    drawRows(1, 1, 20, {"."});
    editorState.redraw = true;
    editorPass();
    EXPECT_TRUE(cellShows(screen(), 3, 22, FLOOR_GLYPH, LIT_COLOUR, FINDING_BACKGROUND));
}

TEST_F(EditorViewTest, TheMouseDrawsTakesAndTurnsTheLevel) {
    // Queues one event and runs a pass at once, so each event is handled before the next arrives.
    // Positions are screen ones. On a MOVE the button value is 1 while the left button is held and
    // 0 when it is not.
    auto mouse = [](MouseEventKind kind, uint8_t button, int screenRow, int screenCol,
                    int8_t wheel = 0) {
        headless::queueMouseEvent(MouseEvent{kind, button, wheel, screenRow, screenCol});
        editorPass();
    };
    // A fast drag from store (3, 3) to (3, 8) paints every cell between.
    mouse(MouseEventKind::BUTTON_DOWN, MOUSE_LEFT, 5, 5);
    mouse(MouseEventKind::MOVE, 1, 5, 10);
    mouse(MouseEventKind::MOVE, 1, 7, 10);
    mouse(MouseEventKind::BUTTON_UP, MOUSE_LEFT, 7, 10);
    EXPECT_EQ(test::rowsText(1, 3, 3, 3, 6), test::lines({"......", "ooooo.", "ooooo."}));
    // One stroke is one undo step; a move without the button paints nothing.
    mouse(MouseEventKind::MOVE, 0, 20, 20);
    // Had the move without a button painted as a step of its own, this undo would take back that
    // step and leave the stroke standing in row 3.
    ctrl(KEY_Z);
    EXPECT_EQ(test::rowsText(1, 3, 3, 1, 6), "oooooo\n");
    // The right button takes the glyph under it; the wheel turns the level.
    drawRows(1, 10, 10, {"█"});
    mouse(MouseEventKind::BUTTON_DOWN, MOUSE_RIGHT, 12, 12);
    EXPECT_EQ(editorState.brushGlyph, FULL_BLOCK_GLYPH);
    mouse(MouseEventKind::WHEEL, 0, 12, 12, -1);
    EXPECT_EQ(editorState.level, 2);
    mouse(MouseEventKind::WHEEL, 0, 12, 12, 1);
    EXPECT_EQ(editorState.level, 1);
    // Shift and a drag mark a rectangle; outside the level the buttons do nothing.
    headless::queueKeyDown(KEY_LEFT_SHIFT);
    mouse(MouseEventKind::BUTTON_DOWN, MOUSE_LEFT, 4, 4);
    mouse(MouseEventKind::MOVE, 1, 6, 8);
    mouse(MouseEventKind::BUTTON_UP, MOUSE_LEFT, 6, 8);
    headless::queueKeyUp(KEY_LEFT_SHIFT);
    EXPECT_TRUE(editorState.selecting);
    EXPECT_TRUE(inSelection(4, 6));
    EXPECT_FALSE(inSelection(5, 6));
    // Screen column 60 is well right of the frame's edge at column 34. The brush is a full block
    // by now, so the empty cell found at store (3, 3), inside the marked rectangle, also shows
    // that the drag with Shift did not fill it.
    mouse(MouseEventKind::BUTTON_DOWN, MOUSE_LEFT, 20, 60);
    mouse(MouseEventKind::BUTTON_UP, MOUSE_LEFT, 20, 60);
    EXPECT_EQ(test::rowsText(1, 3, 3, 1, 1), "o\n");
}

}  // namespace
}  // namespace glyphcave
