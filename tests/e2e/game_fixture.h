// game_fixture.h -- the real game under Xvfb in a folder of its own, with the shipped pictures
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "shell/colours.h"
#include "shell/title_menu.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave::e2e {

// Whether the row shows `text` from `col` on, in those colours, pixel for pixel.
inline bool shows(const uint32_t* pixels, int row, int col, const std::string& text, uint32_t fg,
                  uint32_t bg) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!test::cellShows(pixels, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]),
                             fg, bg)) {
            return false;
        }
    }
    return true;
}

// Whether the menu's highlight, black on red, is on `item`.
inline bool highlighted(const uint32_t* pixels, int item) {
    return shows(pixels, MENU_FIRST_ROW + 2 * item, MENU_COLUMN, MENU_LABELS[item], BLACK, RED);
}

// Each test runs the game in a fresh folder holding copies of the title and end pictures, so
// tests in parallel never share a score board; a test adds the maps it needs.
struct GameE2eTest : XvfbTest {
    test::WorkFolder work;
    std::vector<uint32_t> screen;

    void SetUp() override {
        XvfbTest::SetUp();
        work.enter();
        for (const char* name : {"KM.asc", "WON.asc", "DIED.asc"}) {
            copyDataFile(name);
        }
    }
    void TearDown() override {
        XvfbTest::TearDown();
        work.leave();
    }
    static void copyDataFile(const char* name) {
        std::filesystem::copy_file(std::string(PROJECT_SOURCE_DIR) + "/data/" + name,
                                   std::string("data/") + name);
    }
    void startGame() {
        ASSERT_TRUE(startProgram(session, GLYPHCAVE_BINARY, {}, work.folder.string()))
            << session.failure;
        ASSERT_TRUE(focusProgramWindow(session)) << session.failure;
    }
    void waitFor(const char* what, const std::function<bool(const uint32_t*)>& test) {
        ASSERT_TRUE(waitForScreen(session, test, screen))
            << "never showed " << what << "; the screen shows:\n"
            << test::pageText(screen.data()) << session.failure << programOutput(session);
    }
    void press(const std::string& key) { ASSERT_TRUE(pressKey(session, key)) << session.failure; }
};

}  // namespace glyphcave::e2e
