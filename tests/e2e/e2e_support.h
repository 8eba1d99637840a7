// e2e_support.h -- a real program of the game under Xvfb: start it, send it keys, read its screen
//
// Each test gets its own X server (Xvfb picks a free display itself), 800 x 600 x 24 unless the
// test sets another size, so the game's full screen is the root window pixel for pixel. On a
// larger screen, screenshots read the picture back from where the game scales it to. Xvfb and the
// program die with the test process however it ends (they get SIGKILL when it goes), and
// stopSession ends both at once. Keys are X keysym names as xdotool knows them: "a", "space",
// "Return", "Left", "KP_Up", "alt+Return", or X keycodes ("80", keypad 8: for a keypad keysym
// xdotool would press Num Lock itself). A key held while a test waits is not repeated before
// REPEAT_DELAY_MS.
//
// The program runs with LeakSanitizer off: X, D-Bus and the sound libraries keep memory until exit
// that it cannot tell from a leak.
//
// A game test, in outline; add_e2e_test(game_e2e_tests game_e2e_test.cpp) in
// tests/e2e/CMakeLists.txt builds it and defines GLYPHCAVE_BINARY and PROJECT_SOURCE_DIR:
//     struct GameTest : e2e::XvfbTest {};
//     TEST_F(GameTest, QuitEndsWithStatusZero) {
//         ASSERT_TRUE(e2e::startProgram(session, GLYPHCAVE_BINARY, {}, PROJECT_SOURCE_DIR))
//             << session.failure;
//         ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
//         std::vector<uint32_t> screen;
//         ASSERT_TRUE(e2e::waitForScreen(session, [](const uint32_t* pixels) {
//             return test::rowText(pixels, ROW).find("QUIT") != std::string::npos;
//         }, screen)) << session.failure;
//         ASSERT_TRUE(e2e::pressKey(session, "space"));  // ... until QUIT is highlighted
//         ASSERT_TRUE(e2e::pressKey(session, "Return"));
//         EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
//     }
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glyphcave::e2e {

inline constexpr int SCREEN_WIDTH = 800;
inline constexpr int SCREEN_HEIGHT = 600;
inline constexpr int REPEAT_DELAY_MS = 2000;
inline constexpr int REPEAT_INTERVAL_MS = 50;
// How long a plain key press is held: the game acts on release and polls the held keys.
inline constexpr double KEY_HOLD_SECONDS = 0.06;

// One X server and the program under test on it. Filled by the operations below; a session
// is used by one test and ended by stopSession.
struct XSession {
    int screenWidth = SCREEN_WIDTH;  // the X screen's size, set before startXvfb
    int screenHeight = SCREEN_HEIGHT;
    pid_t xvfb = -1;
    int display = -1;
    pid_t program = -1;
    int programStatus = -1;  // set once the program has ended
    std::string windowId;    // the program's window, once found
    std::string folder;      // a private temporary folder for logs and screenshots
    std::string failure;     // what went wrong last, for the test's message
};

// Starts Xvfb on a display it finds free. False (with `failure` set) when Xvfb is missing or
// does not come up within the timeout: a machine without it fails the test, never skips it.
bool startXvfb(XSession& session, double timeoutSeconds = 30);

// Starts the program at `path` with `arguments` in `workingDirectory`, on the session's display,
// with SDL held to X11 and the program's output kept in the session's folder.
bool startProgram(XSession& session, const std::string& path,
                  const std::vector<std::string>& arguments, const std::string& workingDirectory);

// Finds the program's window by its process id and gives it the keyboard focus. Xvfb has no
// window manager, so nothing else ever focuses it.
bool focusProgramWindow(XSession& session, double timeoutSeconds = 30);
// Gives the focus to no window at all, as switching to another program does: the program's
// window loses it and no key reaches it until focusProgramWindow.
bool takeFocusAway(XSession& session);

// Real key presses and releases through the X server (xdotool). `keys` is one key or a
// combination ("alt+Return"). pressKey holds the key `holdSeconds`, then releases it.
bool keyDown(XSession& session, const std::string& keys);
bool keyUp(XSession& session, const std::string& keys);
bool pressKey(XSession& session, const std::string& keys, double holdSeconds = KEY_HOLD_SECONDS);
// Types each character of `text` as a key press of its own, `gapSeconds` apart.
bool typeText(XSession& session, const std::string& text, double gapSeconds = 0.1);

// The pointer through the X server, as an xdotool command: {"mousemove", "100", "40"} (screen
// pixels), {"mousedown", "1"}, {"mouseup", "1"}, {"click", "3"}; buttons 4 and 5 are the wheel.
bool mouseAction(XSession& session, const std::vector<std::string>& arguments);

// The picture on the screen now: 800 x 600 pixels, 0x00RRGGBB, rows top first, as
// test::readCell reads. On a screen of another size, the picture as full screen shows it there
// (pictureOnScreen).
bool takeScreenshot(XSession& session, std::vector<uint32_t>& pixels);
// The 800 x 600 picture read back from a screen that shows it scaled to the largest centred 4:3
// rectangle: each pixel is the screen pixel under its centre, and each cell's samples are
// snapped to one of the cell's two colours, which filtering mixes along glyph edges. The glyphs
// come back whole; the colour of a lone pixel, never seen unmixed, may come back a little off.
std::vector<uint32_t> pictureOnScreen(const std::vector<uint32_t>& screen, int width, int height);
// Takes screenshots until `shows` is true of one (true) or the timeout passes or the program
// ends (false). `pixels` keeps the last screenshot, for the test's message.
bool waitForScreen(XSession& session, const std::function<bool(const uint32_t*)>& shows,
                   std::vector<uint32_t>& pixels, double timeoutSeconds = 30);

// True while the program runs.
bool programRunning(XSession& session);
// Waits for the program to end: its exit status, 128 + the signal that killed it, or -1 when it
// is still running after the timeout (it is then killed).
int waitForExit(XSession& session, double timeoutSeconds = 30);
// Sends the program a signal (SIGTERM is the desktop's quit request to an SDL program).
void signalProgram(XSession& session, int signal);
// What the program wrote to its standard output and error, for the test's message.
std::string programOutput(const XSession& session);

// Kills the program and Xvfb if they still run and removes the session's folder. Safe to call
// more than once.
void stopSession(XSession& session);

// A test fixture with a session on its own Xvfb, started before the test and stopped after it.
struct XvfbTest : ::testing::Test {
    XSession session;
    void SetUp() override { ASSERT_TRUE(startXvfb(session)) << session.failure; }
    void TearDown() override { stopSession(session); }
};

}  // namespace glyphcave::e2e
