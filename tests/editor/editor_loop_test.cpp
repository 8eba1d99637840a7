#include "editor/editor_loop.h"

#include "editor_fixture.h"

namespace glyphcave {
namespace {

struct EditorLoopTest : test::EditorTest {};

// Once the editor is done it must not wait for one more event: none may ever come.
TEST_F(EditorLoopTest, TheLoopEndsWithoutWaitingOnceTheEditorIsDone) {
    headless::setDeadline(100);
    headless::queueTypedByte(27, 5);  // Escape on a map without changes ends the editor
    runEditor();
    EXPECT_TRUE(editorState.quit);

    resetEditorForTest();
    const char* arguments[] = {"map_edit.exe", "test"};
    ASSERT_TRUE(startEditor(2, arguments));
    const double now = clockSeconds();
    headless::queueTypedByte(' ', now + 1);
    headless::requestClose(now + 2);
    headless::queueTypedByte('x', now + 50);  // would wake a wait that must not happen
    runEditor();
    EXPECT_LT(clockSeconds(), now + 50);
    EXPECT_TRUE(test::fileExists("maps/test.map.recovered"));
}

}  // namespace
}  // namespace glyphcave
