// A game played with real keys to level 2 of the tutorial and given up: --verify reads its end
// from replays/last.replay, and W on the title screen shows its first picture of play again.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_fixture.h"
#include "shell/colours.h"
#include "shell/title_menu.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using e2e::highlighted;
using e2e::shows;

struct ReplayE2eTest : e2e::GameE2eTest {};

TEST_F(ReplayE2eTest, AGameGivenUpOnLevelTwoVerifiesAndIsWatchedFromTheTitle) {
    std::filesystem::copy_file(std::string(PROJECT_SOURCE_DIR) + "/maps/tutorial.map",
                               "maps/tutorial.map");
    startGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    press("space");
    waitFor("LOAD MAP highlighted", [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
    press("Return");
    waitFor("the name prompt",
            [](const uint32_t* p) { return shows(p, 1, 1, "LOAD FILE NAME?", WHITE, BLACK); });
    ASSERT_TRUE(e2e::typeText(session, "tutorial\r")) << session.failure;
    waitFor("level 1", [](const uint32_t* p) {
        return shows(p, 32, 1, "LEVEL =1", REMEMBERED_COLOUR, BLACK);
    });
    const std::vector<uint32_t> firstPicture = screen;
    for (int step = 0; step < 6; ++step) {
        press("Down");
    }
    press("Left");
    waitFor("level 2", [](const uint32_t* p) {
        return shows(p, 32, 1, "LEVEL =2", REMEMBERED_COLOUR, BLACK);
    });
    press("Escape");
    waitFor("the choice", [](const uint32_t* p) {
        return shows(p, 35, 1, "S: SAVE AND LEAVE", LIT_COLOUR, BLACK);
    });
    press("q");
    waitFor("the name entry", [](const uint32_t* p) {
        return shows(p, 1, 40, "PLEASE ENTER YOUR NAME?", RED, BLACK);
    });
    ASSERT_TRUE(e2e::typeText(session, "ann\r")) << session.failure;
    waitFor("the title screen again", [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
    ASSERT_TRUE(test::fileExists("replays/last.replay"));

    const std::string command =
        std::string("'") + GLYPHCAVE_BINARY + "' --verify replays/last.replay > verify.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << test::readFile("verify.txt");
    const std::string end = test::readFile("verify.txt");
    EXPECT_EQ(end.rfind("level=2 score=", 0), 0u) << end;
    EXPECT_NE(end.find(" finished=0\n"), std::string::npos) << end;

    press("w");
    waitFor("the game's first picture of play again",
            [&](const uint32_t* p) { return test::samePicture(p, firstPicture.data()); });
    press("Escape");
    waitFor("the title screen after watching",
            [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
}

}  // namespace
}  // namespace glyphcave
