// The game itself under Xvfb: title screen, LOAD MAP, a game caught by an enemy, the name, the
// score board on disk and on screen, and QUIT, all with real key presses.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_fixture.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "shell/pictures.h"
#include "shell/title_menu.h"
#include "support/level_builder.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using e2e::highlighted;
using e2e::shows;

// Whether the screen shows the picture in the buffer as drawArt puts it: picture row r + 1 on
// screen row r, white on black.
bool showsArt(const uint32_t* pixels) {
    for (int row = 1; row < ART_ROWS; ++row) {
        for (int col = 1; col <= ART_COLUMNS; ++col) {
            if (!test::cellShows(pixels, row, col, titleArt.glyphs[row][col - 1], WHITE, BLACK)) {
                return false;
            }
        }
    }
    return true;
}

struct GameTest : e2e::GameE2eTest {
    void SetUp() override {
        GameE2eTest::SetUp();
        copyDataFile("default.map");
        test::writeFile("maps/exit above.map", test::mapText(test::exitAboveMap()));
    }
};

TEST_F(GameTest, ATitleToQuitRoadWithOneGame) {
    startGame();

    // The title picture one row up, the empty board, PLAY MAP highlighted.
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    loadArt("data/KM.asc");
    for (int row = 1; row <= 21; ++row) {
        for (int col = 1; col <= 69; ++col) {
            EXPECT_TRUE(test::cellShows(screen.data(), row, col, titleArt.glyphs[row][col - 1],
                                        WHITE, BLACK))
                << "row " << row << " col " << col;
        }
    }
    EXPECT_TRUE(shows(screen.data(), 29, 74, "_____SCORE BOARD_____", BLUE, BLACK));
    for (int k = 0; k < SCORE_ENTRIES; ++k) {
        EXPECT_TRUE(shows(screen.data(), 30 + 2 * k, 71, "died on level 0", BLUE, BLACK));
        EXPECT_TRUE(shows(screen.data(), 31 + 2 * k, 80, "Score:", BLUE, BLACK));
    }

    press("space");
    waitFor("LOAD MAP highlighted", [](const uint32_t* p) {
        return highlighted(p, MENU_LOAD) && !highlighted(p, MENU_PLAY);
    });
    press("Return");
    waitFor("the name prompt",
            [](const uint32_t* p) { return shows(p, 1, 1, "LOAD FILE NAME?", WHITE, BLACK); });
    ASSERT_TRUE(e2e::typeText(session, "exit above")) << session.failure;
    waitFor("the typed name",
            [](const uint32_t* p) { return shows(p, 1, 16, "exit above", WHITE, BLACK); });
    press("Return");

    // Level 1 of the fixture: the player lit in the middle, the exit above him.
    waitFor("the playfield", [](const uint32_t* p) {
        return shows(p, 32, 1, "LEVEL =1", REMEMBERED_COLOUR, BLACK) &&
               test::cellShows(p, 15, 15, PLAYER_GLYPH, LIT_COLOUR, BLACK);
    });
    EXPECT_TRUE(shows(screen.data(), 33, 1, "WHIPS =20", REMEMBERED_COLOUR, BLACK));
    EXPECT_TRUE(test::cellShows(screen.data(), 14, 15, EXIT_GLYPH, LIT_COLOUR, BLACK));
    press("Up");
    waitFor("level 2", [](const uint32_t* p) {
        return shows(p, 32, 1, "LEVEL =2", REMEMBERED_COLOUR, BLACK) &&
               shows(p, 34, 1, "SCORE = 100", REMEMBERED_COLOUR, BLACK);
    });

    // Caught: the name entry, red, on a black screen.
    waitFor("the name entry", [](const uint32_t* p) {
        return shows(p, 1, 40, "PLEASE ENTER YOUR NAME?", RED, BLACK) &&
               shows(p, 2, 40, ">", RED, BLACK);
    });
    EXPECT_EQ(test::rowText(screen.data(), 2, 42, 100), std::string(59, ' '));
    ASSERT_TRUE(e2e::typeText(session, "e2e tester")) << session.failure;
    waitFor("the typed player name",
            [](const uint32_t* p) { return shows(p, 2, 41, "e2e tester", RED, BLACK); });
    press("Return");

    // The end picture stays readable for seconds before the title screen comes back.
    auto entered = std::chrono::steady_clock::now();
    loadArt("data/DIED.asc");
    waitFor("the end picture", showsArt);
    while (true) {
        std::chrono::duration<double> shown = std::chrono::steady_clock::now() - entered;
        ASSERT_TRUE(e2e::takeScreenshot(session, screen)) << session.failure;
        ASSERT_TRUE(showsArt(screen.data()))
            << "the end picture went after " << shown.count() << " s; the screen shows:\n"
            << test::pageText(screen.data());
        if (shown.count() >= 2.0) {
            break;
        }
    }

    waitFor("the board with the game", [](const uint32_t* p) {
        return highlighted(p, MENU_LOAD) &&
               shows(p, 30, 70, "e2e tester died on level 2", BLUE, BLACK);
    });
    EXPECT_TRUE(shows(screen.data(), 31, 80, "Score: 100", BLUE, BLACK));
    EXPECT_TRUE(shows(screen.data(), 32, 71, "died on level 0", BLUE, BLACK));
    EXPECT_EQ(test::readFile(SCORE_BOARD_PATH),
              "100,\"e2e tester\",0,2\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");

    press("space");
    waitFor("EDIT MAP highlighted", [](const uint32_t* p) { return highlighted(p, MENU_EDIT); });
    press("space");
    waitFor("QUIT highlighted", [](const uint32_t* p) { return highlighted(p, MENU_QUIT); });
    press("Return");
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
}

TEST_F(GameTest, TheDesktopsQuitRequestDuringTheNameEntryEndsWithStatusZero) {
    startGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    press("space");
    waitFor("LOAD MAP highlighted", [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
    press("Return");
    waitFor("the name prompt",
            [](const uint32_t* p) { return shows(p, 1, 1, "LOAD FILE NAME?", WHITE, BLACK); });
    ASSERT_TRUE(e2e::typeText(session, "exit above\r")) << session.failure;
    waitFor("the name entry", [](const uint32_t* p) {
        return shows(p, 1, 40, "PLEASE ENTER YOUR NAME?", RED, BLACK);
    });
    e2e::signalProgram(session, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
    // The result is not lost: the name as typed so far (none) goes on the board before the end.
    EXPECT_TRUE(test::fileExists(SCORE_BOARD_PATH));
}

}  // namespace
}  // namespace glyphcave
