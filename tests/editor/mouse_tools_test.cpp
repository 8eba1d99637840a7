#include "editor/edits/shape_operations.h"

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

struct MouseToolsTest : test::EditorTest {
    // A mouse event on a level cell, then one pass.
    static void mouse(MouseEventKind kind, uint8_t button, int row, int col) {
        headless::queueMouseEvent(
            MouseEvent{kind, button, 0, row + LEVEL_SCREEN_OFFSET, col + LEVEL_SCREEN_OFFSET});
        editorPass();
    }
    static void chooseTool(MouseTool tool) {
        while (editorState.mouseTool != tool) {
            typeByte('m');
        }
    }
};

// Level 1 drawn from row 1, column 1; a left drag from (1, 1) over (3, 2) to the far cell with
// the tool; the same rectangle read back. Each shape is one undo step.
TEST_F(MouseToolsTest, EachToolDragsItsShapeAsOneStep) {
    struct Case {
        const char* name;
        MouseTool tool;
        bool wallBrush;
        const char* row4;  // drawn on row 4 from column 1 before the drag
        int toRow, toCol;
        std::initializer_list<std::string_view> after;
    } cases[] = {
        {"paint: a stroke along the pointer",
         MouseTool::PAINT,
         false,
         "     ",
         1,
         5,
         {".  ..", " ..  ", " .   ", "     ", "     "}},
        {"line: straight from where it began",
         MouseTool::LINE,
         false,
         "     ",
         1,
         5,
         {".....", "     ", "     ", "     ", "     "}},
        {"line: a slope without gaps",
         MouseTool::LINE,
         false,
         "     ",
         5,
         3,
         {".    ", " .   ", " .   ", "  .  ", "  .  "}},
        {"outline",
         MouseTool::OUTLINE,
         false,
         "     ",
         4,
         5,
         {".....", ".   .", ".   .", ".....", "     "}},
        {"outline with the wall brush: a joined room",
         MouseTool::OUTLINE,
         true,
         "     ",
         4,
         5,
         {"╔═══╗", "║   ║", "║   ║", "╚═══╝", "     "}},
        {"filled rectangle",
         MouseTool::FILLED,
         false,
         "     ",
         2,
         3,
         {"...  ", "...  ", "     ", "     ", "     "}},
        {"a line of walls joins the wall it meets",
         MouseTool::LINE,
         true,
         " ════",
         4,
         1,
         {"╥    ", "║    ", "║    ", "╚════", "     "}},
    };
    for (const Case& c : cases) {
        resetLevelStoreForTest();
        clearHistory();
        endSelection();
        chooseTool(c.tool);
        if (c.wallBrush) {
            chooseWallBrush();
        } else {
            chooseBrush(FLOOR_GLYPH);
        }
        drawRows(1, 1, 1, {"     ", "     ", "     ", c.row4, "     "});
        const std::string before = mapFileBytes();
        mouse(MouseEventKind::BUTTON_DOWN, MOUSE_LEFT, 1, 1);
        mouse(MouseEventKind::MOVE, 1, 3, 2);
        mouse(MouseEventKind::MOVE, 1, c.toRow, c.toCol);
        if (c.tool != MouseTool::PAINT) {
            // Shown over the level as it is dragged, not yet painted.
            uint8_t glyph = 0;
            EXPECT_TRUE(draggedShapeAt(c.toRow, c.toCol, glyph)) << c.name;
            EXPECT_TRUE(test::cellShows(screen(), 1 + LEVEL_SCREEN_OFFSET, 1 + LEVEL_SCREEN_OFFSET,
                                        glyph, LIT_COLOUR, FLOATING_BACKGROUND))
                << c.name;
            EXPECT_TRUE(mapFileBytes() == before) << c.name;
        }
        mouse(MouseEventKind::BUTTON_UP, MOUSE_LEFT, c.toRow, c.toCol);
        EXPECT_EQ(rowsText(1, 1, 1, 5, 5), lines(c.after)) << c.name;
        EXPECT_EQ(undoHistory.done.size(), 1u) << c.name;
        ctrl(KEY_Z);
        EXPECT_TRUE(mapFileBytes() == before) << c.name;
    }
}

TEST_F(MouseToolsTest, MChoosesTheToolThePanelNamesAndSelectMarksARectangle) {
    const char* names[] = {"Mouse (M): line", "Mouse (M): outline", "Mouse (M): filled rectangle",
                           "Mouse (M): select", "Mouse (M): paint"};
    for (const char* name : names) {
        typeByte('M');
        EXPECT_NE(test::rowText(screen(), PANEL_DRAW_ROW, PANEL_COLUMN).find(name),
                  std::string::npos)
            << name;
    }
    chooseTool(MouseTool::SELECT);
    const std::string before = mapFileBytes();
    mouse(MouseEventKind::BUTTON_DOWN, MOUSE_LEFT, 2, 2);
    mouse(MouseEventKind::MOVE, 1, 4, 6);
    mouse(MouseEventKind::BUTTON_UP, MOUSE_LEFT, 4, 6);
    EXPECT_TRUE(inSelection(2, 2));
    EXPECT_TRUE(inSelection(4, 6));
    EXPECT_FALSE(inSelection(5, 6));
    EXPECT_TRUE(mapFileBytes() == before);
    // A drag that goes off the level ends on its edge; the right button still takes the brush.
    chooseTool(MouseTool::FILLED);
    mouse(MouseEventKind::BUTTON_DOWN, MOUSE_LEFT, 29, 29);
    headless::queueMouseEvent(MouseEvent{MouseEventKind::MOVE, 1, 0, 37, 100});
    editorPass();
    headless::queueMouseEvent(MouseEvent{MouseEventKind::BUTTON_UP, MOUSE_LEFT, 0, 37, 100});
    editorPass();
    EXPECT_EQ(rowsText(1, 29, 29, 3, 3), lines({"...", "...", "..."}));
    mouse(MouseEventKind::BUTTON_DOWN, MOUSE_RIGHT, 31, 31);
    EXPECT_EQ(editorState.brushGlyph, FLOOR_GLYPH);
}

}  // namespace
}  // namespace glyphcave
