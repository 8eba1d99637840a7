// The game and a world board of its own: a game played to its end with real keys, sent with Y,
// kept by the board as the board answered, and that board shown from the title with B.
#include <httplib.h>

#include "board/run_check.h"
#include "board_servers.h"
#include "e2e/game_fixture.h"
#include "platform/platform.h"
#include "records/world_board.h"
#include "shell/colours.h"
#include "support/level_builder.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

using e2e::highlighted;
using e2e::shows;

struct WorldBoardGameTest : e2e::GameE2eTest {
    test::BoardServer board;
    std::string map;

    void SetUp() override {
        GameE2eTest::SetUp();
        copyDataFile("default.map");
        map = test::mapText(test::exitAboveMap());
        test::writeFile("maps/exit above.map", map);
        std::string error;
        ASSERT_TRUE(test::startBoardServer(board, "", {}, error)) << error;
        test::writeFile(WORLD_BOARD_SETTING_PATH, board.url + "\n");
    }
    void TearDown() override {
        test::stopBoardServer(board);
        GameE2eTest::TearDown();
    }
};

TEST_F(WorldBoardGameTest, AGameSentWithYesIsOnTheBoardAndShownFromTheTitle) {
    startGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    press("space");
    waitFor("LOAD MAP highlighted", [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
    press("Return");
    waitFor("the map prompt",
            [](const uint32_t* p) { return shows(p, 1, 1, "LOAD FILE NAME?", WHITE, BLACK); });
    ASSERT_TRUE(e2e::typeText(session, "exit above\r")) << session.failure;
    waitFor("the playfield", [](const uint32_t* p) {
        return shows(p, 32, 1, "LEVEL =1", REMEMBERED_COLOUR, BLACK);
    });
    press("Up");
    waitFor("the name entry", [](const uint32_t* p) {
        return shows(p, 1, 40, "PLEASE ENTER YOUR NAME?", RED, BLACK);
    });
    ASSERT_TRUE(e2e::typeText(session, "WORLD\r")) << session.failure;

    waitFor("the question",
            [](const uint32_t* p) { return shows(p, SCREEN_ROWS, 1, SEND_QUESTION, RED, BLACK); });
    press("y");
    // The board did not hold the map: the game sent it, then the game again.
    waitFor("the board's answer", [](const uint32_t* p) {
        return shows(p, SCREEN_ROWS, 1, "RANK 1 OF 1 ON THE WORLD BOARD ", RED, BLACK);
    });
    httplib::Client client(board.url);
    auto held = client.Get(("/api/boards/" + mapKeyOf(map)).c_str());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->status, 200);
    EXPECT_EQ(held->body, "{\"map\": \"" + mapKeyOf(map) +
                              "\", \"entries\": [{\"name\": \"WORLD\", \"level\": 2, \"score\": "
                              "100, \"finished\": false}]}");

    waitFor("the title again", [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
    press("b");
    waitFor("the world board", [](const uint32_t* p) {
        return shows(p, 2, 40, "_____WORLD BOARD_____", BLUE, BLACK) &&
               shows(p, 6, 20, "  1. \x10 WORLD", WHITE, BLACK);
    });
    EXPECT_TRUE(shows(screen.data(), 3, 40, "maps/exit above.map", GREEN, BLACK));
    EXPECT_TRUE(shows(screen.data(), 6, 68, "died on level 2", WHITE, BLACK));
    press("space");
    waitFor("the title after the board",
            [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
}

}  // namespace
}  // namespace glyphcave
