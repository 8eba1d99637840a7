#include "editor/editor_loop.h"

#include <cstdlib>
#include <filesystem>

#include "editor/files/recovery_files.h"
#include "editor_fixture.h"
#include "shell/file_faults.h"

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

// A full disk under maps/ at a close: the unsaved changes go to the folder the editor runs in,
// then to the system's temporary folder, and are offered from there; where none takes them, a
// close keeps the editor open and says why, and the next close after a save ends it.
TEST_F(EditorLoopTest, AClosingEditorKeepsItsWorkWhereverARecoveryFileCanGo) {
    std::filesystem::create_directory("tmp");
    const std::string temporary = std::filesystem::absolute("tmp").string();
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("XDG_DATA_HOME", (temporary + "/no player folder").c_str(), 1);
    const std::string flat = "%2Fmaps%2F";
    struct Case {
        const char* map;
        int fullFolders;        // beside the map, the working folder, the temporary one
        std::string keptUnder;  // where the recovery file goes; "" for nowhere
    };
    const Case cases[] = {
        {"near", 1, "."},
        {"far", 2, temporary + "/glyphcave-" + std::to_string(getuid())},
        {"nowhere", 3, ""},
    };
    for (const Case& c : cases) {
        resetEditorForTest();
        const char* arguments[] = {"map_edit.exe", c.map};
        ASSERT_TRUE(startEditor(2, arguments));
        const double now = clockSeconds();
        headless::queueTypedByte(' ', now + 1);
        headless::requestClose(now + 2);
        for (int k = 1; k <= c.fullFolders; ++k) {
            armFileFault(FileCall::CREATE, k, FaultKind::FAIL, ENOSPC);
        }
        headless::setDeadline(now + 20);
        if (c.keptUnder.empty()) {
            EXPECT_THROW(runEditor(), headless::DeadlineReached);
            EXPECT_FALSE(editorState.quit) << "the editor ended with its work lost";
            EXPECT_NE(editorState.message.find("Closing would lose your changes"),
                      std::string::npos);
            EXPECT_FALSE(recoveryWaiting("maps/nowhere.map"));
            clearFileFaults();
            headless::setDeadline(clockSeconds() + 20);
            headless::requestClose(clockSeconds() + 1);  // the disk has room again
            runEditor();
            EXPECT_TRUE(editorState.quit);
            EXPECT_TRUE(recoveryWaiting("maps/nowhere.map"));
            continue;
        }
        runEditor();
        clearFileFaults();
        EXPECT_TRUE(editorState.quit) << c.map;
        const std::vector<std::string> waiting =
            waitingRecoveries(std::string("maps/") + c.map + ".map");
        ASSERT_EQ(waiting.size(), 1u) << c.map;
        const std::filesystem::path folder = c.keptUnder == "."
                                                 ? std::filesystem::current_path()
                                                 : std::filesystem::path(c.keptUnder);
        EXPECT_EQ(std::filesystem::path(waiting[0]).parent_path(), folder) << waiting[0];
        EXPECT_NE(waiting[0].find(flat + c.map + ".map.recovered"), std::string::npos);
    }
    unsetenv("TMPDIR");
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace glyphcave
