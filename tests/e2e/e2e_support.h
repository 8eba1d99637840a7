// e2e_support.h -- a real program of the game under Xvfb: start it, send it keys, read its screen
//
// Each test gets its own X server (Xvfb picks a free display itself), 800 x 600 x 24 unless the
// test sets another size, so the game's full screen is the root window pixel for pixel. On a
// larger screen, screenshots read the picture back from where the game scales it to. Xvfb and the
// program die with the test process however it ends (they get SIGKILL when it goes), and
// stopSession ends both at once. The X server is x_server.h, the program program_under_test.h,
// keys and the pointer x_input.h, the screen screen_capture.h; a test includes this header alone.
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

#include "e2e/program_under_test.h"
#include "e2e/screen_capture.h"
#include "e2e/x_input.h"
#include "e2e/x_server.h"

namespace glyphcave::e2e {

// A test fixture with a session on its own Xvfb, started before the test and stopped after it.
struct XvfbTest : ::testing::Test {
    XSession session;
    void SetUp() override { ASSERT_TRUE(startXvfb(session)) << session.failure; }
    void TearDown() override { stopSession(session); }
};

}  // namespace glyphcave::e2e
