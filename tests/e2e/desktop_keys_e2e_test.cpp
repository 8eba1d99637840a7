// Keys as a real desktop delivers them to the game: the Enter that started it still held when
// its window opens, and an arrow let go while another window has the focus, after which the game
// waits paused.
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_fixture.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "shell/title_menu.h"
#include "support/level_builder.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using e2e::highlighted;

// A cross of floor through the start at 15, 15 on every level: no cell is far enough from the
// player's row and column for an enemy, so all are parked in the walled corner and never come.
std::string crossMap() {
    test::MapBytes map = test::blankMap();
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        test::fillCells(map, level, 0, 0, 31, 31, test::WALL);
        test::fillCells(map, level, 15, 1, 15, 30, FLOOR_GLYPH);
        test::fillCells(map, level, 1, 15, 30, 15, FLOOR_GLYPH);
        test::putStart(map, level, 15, 15);
    }
    return std::string(map.begin(), map.end());
}

bool playerAt(const uint32_t* pixels, int row, int col) {
    return test::cellShows(pixels, row, col, PLAYER_GLYPH, LIT_COLOUR, BLACK);
}

struct DesktopKeysTest : e2e::GameE2eTest {
    void SetUp() override {
        GameE2eTest::SetUp();
        test::writeFile("data/default.map", crossMap());
    }
};

TEST_F(DesktopKeysTest, TheEnterThatStartedTheGameChoosesNothing) {
    ASSERT_TRUE(e2e::keyDown(session, "Return")) << session.failure;
    startGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    ASSERT_TRUE(e2e::keyUp(session, "Return")) << session.failure;
    // Had the release chosen PLAY MAP, Space would now spin a whip in the cave.
    press("space");
    waitFor("LOAD MAP highlighted on the title screen",
            [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
    press("space");
    press("space");
    waitFor("QUIT highlighted", [](const uint32_t* p) { return highlighted(p, MENU_QUIT); });
    press("Return");
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
}

TEST_F(DesktopKeysTest, AnArrowLetGoInAnotherWindowMovesOnceAndNothingStaysHeld) {
    startGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    press("Return");
    waitFor("the player at the start", [](const uint32_t* p) { return playerAt(p, 15, 15); });

    ASSERT_TRUE(e2e::keyDown(session, "Right")) << session.failure;
    ASSERT_TRUE(e2e::takeFocusAway(session)) << session.failure;
    ASSERT_TRUE(e2e::keyUp(session, "Right")) << session.failure;  // reaches no window
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    waitFor("one step right", [](const uint32_t* p) { return playerAt(p, 15, 16); });
    // Back in the window the game waits paused for a key.
    waitFor("the pause", [](const uint32_t* p) { return test::rowText(p, 35, 1, 6) == "PAUSED"; });
    press("a");
    waitFor("the end of the pause",
            [](const uint32_t* p) { return test::rowText(p, 35, 1, 6) == "      "; });
    // A Right still held would keep the game waiting for its release: Left would do nothing.
    press("Left");
    waitFor("the step back", [](const uint32_t* p) { return playerAt(p, 15, 15); });
    press("Down");
    waitFor("a step down", [](const uint32_t* p) { return playerAt(p, 16, 15); });

    e2e::signalProgram(session, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
}

}  // namespace
}  // namespace glyphcave
