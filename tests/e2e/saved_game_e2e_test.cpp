// A game left and taken up again in the real game: Escape and S on level 2 of the tutorial, a
// restart, and LOAD MAP going on from there; and a window closed or the display lost in play.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "e2e/game_fixture.h"
#include "levels/level_store.h"
#include "play/game_state.h"
#include "records/saved_game.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "shell/title_menu.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using e2e::highlighted;
using e2e::shows;

constexpr const char* TUTORIAL_SAVE = "saves/tutorial.map.sav";

struct SavedGameE2eTest : e2e::GameE2eTest {
    void SetUp() override {
        GameE2eTest::SetUp();
        std::filesystem::copy_file(std::string(PROJECT_SOURCE_DIR) + "/maps/tutorial.map",
                                   "maps/tutorial.map");
    }
    // From the title screen: LOAD MAP, the name typed, Enter.
    void loadTutorial() {
        waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
        press("space");
        waitFor("LOAD MAP highlighted",
                [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
        press("Return");
        waitFor("the name prompt",
                [](const uint32_t* p) { return shows(p, 1, 1, "LOAD FILE NAME?", WHITE, BLACK); });
        ASSERT_TRUE(e2e::typeText(session, "tutorial\r")) << session.failure;
    }
    void waitForLevel(const std::string& level, const std::string& score) {
        waitFor(("level " + level).c_str(), [&](const uint32_t* p) {
            return shows(p, 32, 1, "LEVEL =" + level, REMEMBERED_COLOUR, BLACK) &&
                   shows(p, 34, 1, "SCORE = " + score, REMEMBERED_COLOUR, BLACK);
        });
    }
    // From LOAD MAP, where the menu stands after a game of LOAD MAP.
    void quitFromTheMenu() {
        press("space");
        press("space");
        waitFor("QUIT highlighted", [](const uint32_t* p) { return highlighted(p, MENU_QUIT); });
        press("Return");
        EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
    }
    // The program again, in the same folder, with a window of its own.
    void restartGame() {
        session.windowId.clear();
        startGame();
    }
    void waitForOffer(const std::string& offer) {
        waitFor("the offer",
                [&](const uint32_t* p) { return shows(p, 2, 1, offer, WHITE, BLACK); });
    }
    // What a save of the tutorial holds, its checksum as the file gives it.
    static std::string tutorialSave(uint8_t level, int32_t score, uint8_t whips) {
        const std::string map = test::readFile("maps/tutorial.map").substr(0, MAP_FILE_BYTES);
        const std::vector<uint8_t> bytes(map.begin(), map.end());
        return savedGameText({"maps/tutorial.map", mapChecksum(bytes), level, score, whips});
    }
};

TEST_F(SavedGameE2eTest, TheTutorialLeftOnLevelTwoGoesOnAfterARestart) {
    startGame();
    loadTutorial();
    waitForLevel("1", "0");
    // Level 1: down the corridor from the start, then left onto the exit.
    for (int step = 0; step < 6; ++step) {
        press("Down");
    }
    press("Left");
    waitForLevel("2", "100");
    press("Escape");
    waitFor("the choice", [](const uint32_t* p) {
        return shows(p, 35, 1, "S: SAVE AND LEAVE   Q: GIVE UP   ANY OTHER KEY: GO ON", LIT_COLOUR,
                     BLACK);
    });
    press("s");
    waitFor("the title screen with the saved game", [](const uint32_t* p) {
        return highlighted(p, MENU_LOAD) &&
               shows(p, 36, 70, "Saved: tutorial on level 2", BLUE, BLACK);
    });
    EXPECT_EQ(test::readFile(TUTORIAL_SAVE), tutorialSave(2, 100, START_WHIPS));
    EXPECT_FALSE(test::fileExists("data/score.brd"));  // nothing on the board
    quitFromTheMenu();

    restartGame();
    loadTutorial();
    waitForOffer("CONTINUE YOUR GAME ON LEVEL 2 WITH 100 POINTS? (Y/N)");
    press("y");
    waitForLevel("2", "100");
    EXPECT_TRUE(shows(screen.data(), 33, 1, "WHIPS =20", REMEMBERED_COLOUR, BLACK));
    EXPECT_FALSE(test::fileExists(TUTORIAL_SAVE));
}

TEST_F(SavedGameE2eTest, AWindowClosedInPlayLeavesTheGameForTheNextStart) {
    startGame();
    loadTutorial();
    waitForLevel("1", "0");
    const std::string command = "DISPLAY=:" + std::to_string(session.display) + " '" +
                                CLOSE_WINDOW + "' " + session.windowId;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
    EXPECT_EQ(test::readFile(TUTORIAL_SAVE), tutorialSave(1, 0, START_WHIPS));

    restartGame();
    waitFor("the title screen with the saved game", [](const uint32_t* p) {
        return highlighted(p, MENU_PLAY) &&
               shows(p, 36, 70, "Saved: tutorial on level 1", BLUE, BLACK);
    });
    loadTutorial();
    waitForOffer("CONTINUE YOUR GAME ON LEVEL 1 WITH 0 POINTS? (Y/N)");
    press("n");
    waitForLevel("1", "0");
    EXPECT_TRUE(test::fileExists(TUTORIAL_SAVE));  // N keeps it
}

// The X server gone in play (a logout, a dropped remote session) saves the game as a closed
// window does: the player finds it at the next start.
TEST_F(SavedGameE2eTest, ALostDisplayInPlayLeavesTheGameForTheNextStart) {
    startGame();
    loadTutorial();
    waitForLevel("1", "0");
    for (int step = 0; step < 6; ++step) {
        press("Down");
    }
    press("Left");
    waitForLevel("2", "100");
    e2e::killChild(session.xvfb);
    EXPECT_EQ(e2e::waitForExit(session), 1) << e2e::programOutput(session);
    EXPECT_NE(e2e::programOutput(session).find("glyphcave: the display is gone"), std::string::npos)
        << e2e::programOutput(session);
    EXPECT_EQ(test::readFile(TUTORIAL_SAVE), tutorialSave(2, 100, START_WHIPS));
}

}  // namespace
}  // namespace glyphcave
