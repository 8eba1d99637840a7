// The map editor under Xvfb when the session around it goes wrong: a closed terminal, a lost X
// server, a kill without warning, another keyboard layout; and both programs with no display.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "e2e/game_fixture.h"
#include "editor/files/recovery_files.h"
#include "editor/view/screen_layout.h"
#include "levels/level_store.h"
#include "shell/glyph_tables.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

constexpr int CHANGED_ROW = 2;  // the cell the tests paint: level row 0, column 3
constexpr int CHANGED_COL = 5;

bool panelShows(const uint32_t* pixels, int row, const std::string& text) {
    return test::rowText(pixels, row, PANEL_COLUMN).find(text) != std::string::npos;
}

bool exitPainted(const uint32_t* pixels) {
    return test::cellShows(pixels, CHANGED_ROW, CHANGED_COL, EXIT_GLYPH, BLACK, LIT_COLOUR);
}

struct EditorFaultsTest : e2e::GameE2eTest {
    void startEditor() {
        ASSERT_TRUE(e2e::startProgram(session, MAP_EDIT_BINARY, {"cave"}, work.folder.string()))
            << session.failure;
        ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
        waitFor("the new map",
                [](const uint32_t* p) { return panelShows(p, PANEL_MAP_ROW, "Map: cave"); });
    }
    // An exit painted at level row 0, column 3, not saved.
    void paintAnExit() {
        for (const char* key : {"Right", "Right", "Right", "4", "space"}) {
            press(key);
        }
        waitFor("the change", [](const uint32_t* p) {
            return panelShows(p, PANEL_MAP_ROW, "unsaved changes") && exitPainted(p);
        });
    }
    void expectTheExitKept() {
        const std::string kept = test::readFile("maps/cave.map.recovered");
        ASSERT_EQ(kept.size(), static_cast<size_t>(MAP_FILE_BYTES)) << e2e::programOutput(session);
        EXPECT_EQ(static_cast<uint8_t>(kept[mapTileOffset(0, 3, 1)]), EXIT_GLYPH);
        EXPECT_FALSE(test::fileExists("maps/cave.map"));
    }
};

TEST_F(EditorFaultsTest, AHangUpKeepsTheUnsavedChanges) {
    startEditor();
    paintAnExit();
    e2e::signalProgram(session, SIGHUP);  // the terminal it was started from closed
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
    expectTheExitKept();
}

TEST_F(EditorFaultsTest, ALostXServerKeepsTheUnsavedChanges) {
    startEditor();
    paintAnExit();
    e2e::killChild(session.xvfb);  // a logout, a dropped remote session
    EXPECT_EQ(e2e::waitForExit(session), 1) << e2e::programOutput(session);
    expectTheExitKept();
    EXPECT_NE(e2e::programOutput(session).find("the display is gone"), std::string::npos);
}

TEST_F(EditorFaultsTest, UnsavedChangesReachTheRecoveryFileBeforeAKillWithoutWarning) {
    startEditor();
    paintAnExit();
    const double deadline = e2e::now() + RECOVERY_INTERVAL_SECONDS + 15;
    while (!test::fileExists("maps/cave.map.recovered") && e2e::now() < deadline) {
        e2e::sleepSeconds(0.25);
    }
    e2e::signalProgram(session, SIGKILL);
    EXPECT_EQ(e2e::waitForExit(session), 128 + SIGKILL);
    expectTheExitKept();
}

// On a German keyboard the keys labelled Z and Y sit where a US keyboard has Y and Z: the key
// labelled Z undoes, as its label says.
TEST_F(EditorFaultsTest, CtrlShortcutsFollowTheLettersOfAGermanKeyboard) {
    std::string output;
    ASSERT_TRUE(e2e::runTool(session, {"setxkbmap", "de"}, output)) << session.failure << output;
    startEditor();
    paintAnExit();
    press("ctrl+z");  // xdotool presses the key that types z in the German layout
    waitFor("the change undone", [](const uint32_t* p) {
        return test::cellShows(p, CHANGED_ROW, CHANGED_COL, 0, BLACK, LIT_COLOUR);
    });
    press("ctrl+y");
    waitFor("the change redone", exitPainted);
    e2e::signalProgram(session, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
}

// Over SSH or in a container there is no display, and SDL would quietly pick a driver that shows
// nothing: both programs say so and end instead of running unseen until killed. Each names
// itself, and what the libraries under SDL say on the way (Wayland's XDG_RUNTIME_DIR) stays off
// stderr unless a Wayland display was asked for and that is why none opened.
TEST(NoDisplayE2eTest, BothProgramsSaySoInTheirOwnNameAndEnd) {
    struct Case {
        const char* program;
        const char* name;
        const char* wayland;
        const char* driver;
        std::vector<const char*> said;
        std::vector<const char*> unsaid;
    };
    const Case cases[] = {
        {GLYPHCAVE_BINARY,
         "glyphcave",
         "",
         "",
         {"glyphcave: cannot open a window or the screen to play on"},
         {"XDG_RUNTIME_DIR", "map_edit"}},
        {MAP_EDIT_BINARY,
         "map_edit",
         "",
         "",
         {"map_edit: cannot open a window or the screen to edit on"},
         {"XDG_RUNTIME_DIR", "glyphcave"}},
        {MAP_EDIT_BINARY,
         "map_edit",
         "",
         "no_such_driver",
         {"map_edit: no display: ", "map_edit: cannot open a window"},
         {"glyphcave"}},
        {GLYPHCAVE_BINARY,
         "glyphcave",
         "wayland-99",
         "",
         {"XDG_RUNTIME_DIR", "glyphcave: cannot open a window or the screen to play on"},
         {}},
    };
    test::WorkFolder work;
    work.enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " wayland=" + c.wayland + " driver=" + c.driver);
        const std::string log = work.folder.string() + "/output";
        const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        e2e::ChildPlan plan;
        plan.arguments = {c.program};
        plan.environment = {{"DISPLAY", ""},
                            {"WAYLAND_DISPLAY", c.wayland},
                            {"XDG_RUNTIME_DIR", ""},
                            {"SDL_VIDEODRIVER", c.driver},
                            {"ASAN_OPTIONS", "detect_leaks=0"}};
        plan.workingDirectory = work.folder.string();
        plan.outputFd = output;
        std::string error;
        pid_t child = e2e::startChild(plan, error);
        close(output);
        ASSERT_GT(child, 0) << error;
        const int status = e2e::waitChild(child, 20);
        if (status < 0) {
            e2e::killChild(child);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        const std::string said = test::readFile(log);
        for (const char* text : c.said) {
            EXPECT_NE(said.find(text), std::string::npos) << text << " in:\n" << said;
        }
        for (const char* text : c.unsaid) {
            EXPECT_EQ(said.find(text), std::string::npos) << text << " in:\n" << said;
        }
    }
    work.leave();
}

}  // namespace
}  // namespace glyphcave
