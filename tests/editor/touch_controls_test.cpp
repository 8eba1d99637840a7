// The editor on a touch screen: the keys its page's controls press reach it as the keyboard's
// would, and it tells the controls what it waits for, so that they offer the letters or the
// text field that count there.
#include <string>
#include <vector>

#include "editor/editor_loop.h"
#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "platform/web/editor_touch_keys.h"
#include "shell/glyph_tables.h"

namespace glyphcave {
namespace {

constexpr uint8_t L_KEY = 38;  // the scan code of the L key

struct TouchControlsTest : test::EditorTest {
    // A control touched and let go, its events queued as the page queues them, then a pass.
    static void touchControl(int code) {
        for (bool down : {true, false}) {
            KeyEvent events[3];
            const int count = web::editorTouchEvents(code, down, events);
            ASSERT_GT(count, 0) << code;
            for (int i = 0; i < count; ++i) {
                headless::queueEvent(events[i]);
            }
            editorPass();
        }
    }
};

TEST_F(TouchControlsTest, EachControlDoesWhatItsKeyDoes) {
    const int ctrl = web::WITH_CTRL;
    touchControl(KEY_PAGE_DOWN);
    EXPECT_EQ(editorState.level, 2);
    touchControl(KEY_PAGE_UP);
    EXPECT_EQ(editorState.level, 1);
    touchControl(KEY_END);
    EXPECT_EQ(editorState.cursorCol, 31);
    touchControl(KEY_HOME);
    EXPECT_EQ(editorState.cursorCol, 0);
    touchControl(KEY_TAB);
    EXPECT_TRUE(editorState.drawMode);
    touchControl(KEY_TAB);
    touchControl(KEY_F1);
    EXPECT_EQ(editorState.mode, EditorMode::HELP);
    touchControl(KEY_ESCAPE);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);

    // Shift held while an arrow is touched marks; Space paints; Ctrl+Z, Ctrl+Y and Ctrl+S.
    KeyEvent shift[3];
    ASSERT_EQ(web::editorTouchEvents(KEY_LEFT_SHIFT, true, shift), 1);
    headless::queueEvent(shift[0]);
    touchControl(KEY_RIGHT);
    EXPECT_TRUE(editorState.selecting);
    ASSERT_EQ(web::editorTouchEvents(KEY_LEFT_SHIFT, false, shift), 1);
    headless::queueEvent(shift[0]);
    editorPass();
    const uint8_t before = tileAt(editorState.cursorRow, editorState.cursorCol, 1);
    touchControl(KEY_SPACE);
    EXPECT_TRUE(editorState.unsaved);
    touchControl(ctrl + KEY_Z);
    EXPECT_EQ(tileAt(editorState.cursorRow, editorState.cursorCol, 1), before);
    touchControl(ctrl + KEY_Y);
    EXPECT_EQ(tileAt(editorState.cursorRow, editorState.cursorCol, 1), editorState.brushGlyph);
    touchControl(ctrl + KEY_S);
    EXPECT_FALSE(editorState.unsaved);
    EXPECT_TRUE(test::fileExists("maps/test.map"));

    // The letters of the editor's questions, L among them, which the game's controls lack.
    typeByte('2');
    touchControl(ctrl + KEY_H);
    ASSERT_EQ(editorState.mode, EditorMode::REPLACE_SCOPE);
    touchControl(L_KEY);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_TRUE(editorState.unsaved);
}

TEST_F(TouchControlsTest, CodesOfNoKeyPressNothing) {
    KeyEvent events[3];
    for (int code : {-1, 0, web::WITH_CTRL, 2 * web::WITH_CTRL, 1000}) {
        EXPECT_EQ(web::editorTouchEvents(code, true, events), 0) << code;
        EXPECT_EQ(web::editorTouchEvents(code, false, events), 0) << code;
    }
}

TEST_F(TouchControlsTest, TheEditorSaysWhatItWaitsFor) {
    struct Step {
        const char* what;
        std::vector<int> typed;  // bytes, or `ctrl` + a scan code for Ctrl + that key
        Asking asking;
        std::string choices;
    };
    const int ctrl = 1000;
    const Step steps[] = {
        {"the level", {}, Asking::KEYS, ""},
        {"G's prompt", {'g'}, Asking::LINE, ""},
        {"the prompt left", {27}, Asking::KEYS, ""},
        {"Escape with changes", {' ', 27}, Asking::LETTERS, "Y:save|N:leave unsaved"},
        {"the question left", {27}, Asking::KEYS, ""},
        {"a paste floating",
         {ctrl + KEY_C, ctrl + KEY_V},
         Asking::LETTERS,
         "H:mirror|J:flip|R:turn"},
        {"the paste dropped", {27}, Asking::KEYS, ""},
        // Replace's question names W only on a wall glyph, and says what W does now.
        {"a floor cell to replace by a wall",
         {'2', ctrl + KEY_H},
         Asking::LETTERS,
         "L:this level|S:the selection|A:all levels"},
        {"a wall to replace by floor",
         {27, ' ', '1', ctrl + KEY_H},
         Asking::LETTERS,
         "L:this level|S:the selection|A:all levels|W:every wall glyph"},
        {"W",
         {'w'},
         Asking::LETTERS,
         "L:this level|S:the selection|A:all levels|W:this glyph only"},
        {"L's prompt", {27, 'l'}, Asking::LINE, ""},
    };
    editorPass();
    for (const Step& step : steps) {
        for (int typed : step.typed) {
            if (typed >= ctrl) {
                this->ctrl(static_cast<uint8_t>(typed - ctrl));
            } else {
                typeByte(static_cast<uint8_t>(typed));
            }
        }
        EXPECT_EQ(headless::asking(), step.asking) << step.what;
        EXPECT_EQ(headless::askedChoices(), step.choices) << step.what;
    }
}

}  // namespace
}  // namespace glyphcave
