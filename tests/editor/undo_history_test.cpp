#include "editor/edits/undo_history.h"

#include <functional>

#include "editor/edits/edit_operations.h"
#include "editor/files/recovery_files.h"
#include "editor_fixture.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using test::drawRows;
using T = test::EditorTest;

struct UndoHistoryTest : test::EditorTest {};

TEST_F(UndoHistoryTest, ARunOfDrawModeMovesIsOneStep) {
    typeByte('\t');
    // Five moves right draw columns 1 to 5 of row 0, then each move down draws one cell of column
    // 5: row 1 with the first brush, row 2 with brush 4, which draws ^.
    for (int i = 0; i < 5; ++i) {
        typeKey(KEY_RIGHT);
    }
    typeKey(KEY_DOWN);
    typeByte('4');  // a new brush goes on with the same run
    typeKey(KEY_DOWN);
    EXPECT_EQ(test::rowsText(1, 0, 0, 3, 7), test::lines({"@.....o", "ooooo.o", "ooooo^o"}));
    EXPECT_TRUE(editorState.unsaved);  // before the run has ended
    typeByte('\t');
    ASSERT_EQ(undoHistory.done.size(), 1u);
    // One undo takes back everything drawn with both brushes, down to a map of zero bytes.
    ctrl(KEY_Z);
    EXPECT_TRUE(mapFileBytes() == std::string(MAP_FILE_BYTES, '\0'));
    EXPECT_NE(editorState.message.find("Undone: draw-mode run on level 1"), std::string::npos);

    // Anything else done in between ends a run: here a paint, and a change of level.
    ctrl(KEY_Y);
    // The first run has been redone and counts as one step. The space paints and so closes the
    // second run, the next move opens a third, and Page Down closes that, so the last move starts
    // a run on level 2.
    cursorTo(10, 10);
    typeByte('\t');
    typeKey(KEY_RIGHT);
    typeByte('5');
    typeByte(' ');
    typeKey(KEY_RIGHT);
    typeKey(KEY_PAGE_DOWN);
    typeKey(KEY_RIGHT);
    typeByte('\t');
    EXPECT_EQ(undoHistory.done.size(), 5u);  // the first run, the run, the paint, two runs
    EXPECT_EQ(undoHistory.done.back().level, 2);
}

TEST_F(UndoHistoryTest, UndoingBackToTheSavedMapClearsTheUnsavedMark) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        bool unsaved;
    } steps[] = {
        {"a paint", [] { T::typeByte(' '); }, true},
        {"saved", [] { T::ctrl(KEY_S); }, false},
        {"a second paint", [] { T::typeByte('4'), T::typeByte(' '); }, true},
        {"undone: back at the save", [] { T::ctrl(KEY_Z); }, false},
        {"undone again: before the save", [] { T::ctrl(KEY_Z); }, true},
        {"redone: at the save", [] { T::ctrl(KEY_Y); }, false},
        {"redone: after the save", [] { T::ctrl(KEY_Y); }, true},
        {"back to the save", [] { T::ctrl(KEY_Z); }, false},
        // A new change ends the redos; the save's state is then never reached again by redo.
        {"undone before the save", [] { T::ctrl(KEY_Z); }, true},
        {"a different change", [] { T::typeByte('5'), T::typeByte(' '); }, true},
        {"undone", [] { T::ctrl(KEY_Z); }, true},
        {"nothing to redo", [] { T::ctrl(KEY_Y); }, true},
    };
    // The mark follows the place in the history, not whether steps are left to undo. After the
    // different change is undone, the map is as it was before the first paint, but the save
    // contains that paint, so it stays unsaved.
    for (const Case& step : steps) {
        step.keys();
        EXPECT_EQ(editorState.unsaved, step.unsaved) << step.name;
    }
}

TEST_F(UndoHistoryTest, ChangesRestoredFromARecoveryFileStayUnsavedThroughUndo) {
    typeByte(' ');
    endEdit();
    ASSERT_TRUE(writeRecovery());
    // Opening the map finds the recovery file and asks first; the y below accepts the restored
    // paint.
    ASSERT_TRUE(openMap("maps/test.map", "test"));
    ASSERT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
    typeByte('y');
    EXPECT_TRUE(editorState.unsaved);
    cursorTo(4, 4);
    typeByte(' ');
    // This takes back only the second paint. The state just after the restore must not count as
    // saved.
    ctrl(KEY_Z);
    EXPECT_TRUE(editorState.unsaved);  // the map on disk still lacks the restored paint
}

TEST_F(UndoHistoryTest, ThePanelSaysWhatWasUndoneAndForgetsStaleNewsAtTheNextChange) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        const char* message;  // the start of the panel's message afterwards; "" for none
    } steps[] = {
        {"a fill", [] { T::typeByte('f'); }, ""},
        {"undo", [] { T::ctrl(KEY_Z); }, "Undone: fill on level 1 (Ctrl+Y redoes it)"},
        {"redo", [] { T::ctrl(KEY_Y); }, "Redone: fill on level 1"},
        {"a copy", [] { T::ctrl(KEY_C); }, "Copied 1 x 1 cells"},
        {"a move tells nothing new", [] { T::typeKey(KEY_RIGHT); }, "Copied 1 x 1 cells"},
        {"a paint drops it", [] { T::typeByte('4'), T::typeByte(' '); }, ""},
        {"a save", [] { T::ctrl(KEY_S); }, "Saved maps/test.map"},
        {"a paint of the same glyph changes nothing", [] { T::typeByte(' '); },
         "Saved maps/test.map"},
        {"a start move drops it", [] { T::typeByte('p'); }, ""},
        {"a rectangle undone",
         [] {
             // A brush other than the 4 painted above, so that the rectangle has something to
             // change.
             T::typeByte('1');
             T::typeByte('R');
             T::ctrl(KEY_Z);
         },
         "Undone: filled rectangle on level 1"},
        {"a level copy says so after it changed the level",
         [] {
             // The step belongs to level 3, the level that was changed, and not to level 1, where
             // the copy was made; the undo message below names level 3.
             T::typeByte('l');
             T::typeText("3\r");
         },
         "Copied level 1 to level 3"},
        {"undone on the level it changed", [] { T::ctrl(KEY_Z); }, "Undone: level copy on level 3"},
    };
    for (const Case& step : steps) {
        step.keys();
        // rfind from position 0 can match only at the start, so the rest of the message is left
        // open.
        EXPECT_EQ(editorState.message.rfind(step.message, 0), 0u)
            << step.name << ": " << editorState.message;
        // An empty text matches the start of every message, so the rows that expect none need this
        // stricter check.
        if (step.message[0] == '\0') {
            EXPECT_EQ(editorState.message, "") << step.name;
        }
    }
}

}  // namespace
}  // namespace glyphcave
