#include "shell/title_menu.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_store.h"
#include "levels/map_selection.h"
#include "platform/platform.h"
#include "play/game_flow.h"
#include "play/opened_link.h"
#include "play/playfield_view.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "records/saved_game.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/file_faults.h"
#include "support/game_folder_fixture.h"
#include "support/level_builder.h"
#include "support/map_fixture.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::readFile;
using test::rowText;

// A picture whose every row differs, so a shifted or turned picture shows.
char artGlyph(int artRow, int artCol) {
    return static_cast<char>('A' + (artRow + artCol) % 26);
}

// Screen columns `from` to `to` of the picture as the title screen shows it in `row`.
std::string pictureText(int row, int from, int to) {
    std::string text;
    for (int col = from; col <= to; ++col) {
        text += row <= 35 ? artGlyph(row, col - 1) : ' ';  // picture row 2 on screen row 1
    }
    return text;
}

struct TitleMenuTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        std::string art;
        for (int row = 0; row < ART_ROWS; ++row) {
            for (int col = 0; col < ART_COLUMNS; ++col) {
                art += artGlyph(row, col);
            }
        }
        test::writeFile(TITLE_PICTURE_PATH, art);
    }

    static void runMenuUntil(double seconds) {
        headless::setDeadline(seconds);
        EXPECT_THROW(runMenu(), headless::DeadlineReached);
    }
    static void pressSpace(int times) {
        for (int i = 0; i < times; ++i) {
            headless::queueKeyStroke(KEY_SPACE, ' ', 0.2 * (i + 1), 0.1);
        }
    }
    static void pressEnter(double at) { headless::queueKeyStroke(KEY_ENTER, 13, at, 0.1); }

    static void expectHighlight(int item) {
        for (int k = 0; k < MENU_ITEMS; ++k) {
            int row = MENU_FIRST_ROW + 2 * k;
            if (k != item) {
                EXPECT_EQ(rowText(page(0), row, 5, 14), pictureText(row, 5, 14)) << row;
                continue;
            }
            std::string label = MENU_LABELS[k];
            for (int i = 0; i < 10; ++i) {
                EXPECT_TRUE(cellShows(page(0), row, MENU_COLUMN + i, label[i], BLACK, RED)) << i;
            }
        }
    }
    static void expectText(int row, int col, const std::string& text, uint32_t colour) {
        EXPECT_EQ(rowText(page(0), row, col, col + static_cast<int>(text.size()) - 1), text) << row;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != ' ') {
                EXPECT_TRUE(
                    cellShows(page(0), row, col + static_cast<int>(i), text[i], colour, BLACK))
                    << row << "," << i;
            }
        }
    }
};

TEST_F(TitleMenuTest, TheTitleScreenShowsPictureInstructionsAndAnEmptyBoard) {
    runMenuUntil(1);
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        if (row < MENU_FIRST_ROW || row > MENU_FIRST_ROW + 6) {
            EXPECT_EQ(rowText(page(0), row, 1, 69), pictureText(row, 1, 69)) << row;
        }
    }
    EXPECT_TRUE(cellShows(page(0), 1, 1, artGlyph(1, 0), WHITE, BLACK));
    EXPECT_EQ(rowText(page(0), 21, 70, 100), pictureText(21, 70, 100));
    expectText(22, 70, "_______Instructions________", GREEN);
    expectText(23, 70, "Space = Menu selcet or whip", GREEN);
    expectText(24, 70, "Enter = Menu Choose", GREEN);
    expectText(25, 70, "Cursor= Movement", GREEN);
    EXPECT_EQ(rowText(page(0), 25, 86, 100), pictureText(25, 86, 100));
    expectText(29, 74, "_____SCORE BOARD_____", BLUE);
    for (int row : {30, 32, 34}) {
        expectText(row, 70, " died on level 0", BLUE);
    }
    for (int row : {31, 33, 35}) {
        expectText(row, 80, "Score: 0", BLUE);
    }
    expectHighlight(MENU_PLAY);
}

TEST_F(TitleMenuTest, TheBoardShowsFinishedAndUnfinishedEntries) {
    test::writeFile(SCORE_BOARD_PATH, "900,\"ANN\",1,91\r\n500,\"BOB\",0,7\r\n-5,\"" +
                                          std::string(25, 'X') + "\",0,2\r\n");
    runMenuUntil(1);
    expectText(30, 88, "ANN Finished", BLUE);
    expectText(31, 80, "Score: 900", BLUE);
    expectText(32, 70, "BOB died on level 7", BLUE);
    expectText(33, 80, "Score: 500", BLUE);
    // A line that passes column 100 goes on in column 1 of the next row, over the picture.
    expectText(34, 70, std::string(25, 'X') + " died ", BLUE);
    expectText(35, 1, "on level 2", BLUE);
    expectText(35, 80, "Score:-5", BLUE);
}

// A result the board's file could not take is shown where it ranks, and said not to be kept;
// once the file is written again the board is the file's.
TEST_F(TitleMenuTest, AResultTheBoardCouldNotKeepIsSaidToBeNotKept) {
    test::writeFile(SCORE_BOARD_PATH, "500,\"BOB\",0,7\r\n");
    readScoreBoard();
    armFileFault(FileCall::RENAME, 1, FaultKind::FAIL, ENOSPC);
    recordResult(900, "ANN", 5);
    clearFileFaults();
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "500,\"BOB\",0,7\r\n");
    showMenu(MENU_PLAY);
    expectText(30, 70, "ANN died on level 5", BLUE);
    expectText(31, 80, "Score: 900 not kept", BLUE);
    expectText(33, 80, "Score: 500", BLUE);
    EXPECT_EQ(rowText(page(0), 33, 80).find("not kept"), std::string::npos);

    recordResult(100, "CY", 2);
    showMenu(MENU_PLAY);
    expectText(30, 70, "BOB died on level 7", BLUE);
    for (int row : {31, 33}) {
        EXPECT_EQ(rowText(page(0), row, 80).find("not kept"), std::string::npos) << row;
    }
    expectText(33, 80, "Score: 100", BLUE);
}

TEST_F(TitleMenuTest, SpaceMovesTheHighlightRoundTheFourItems) {
    for (int presses = 0; presses <= 4; ++presses) {
        SCOPED_TRACE(presses);
        test::resetShell();
        pressSpace(presses);
        runMenuUntil(2);
        expectHighlight(presses % MENU_ITEMS);
    }
}

TEST_F(TitleMenuTest, HoldingSpaceGivesOneStep) {
    headless::queueKeyDown(KEY_SPACE, 0.1);
    for (double at = 0.2; at < 2; at += 0.05) {
        headless::queueTypedByte(' ', at);  // the keyboard's repeats
    }
    headless::queueKeyUp(KEY_SPACE, 2.5);
    runMenuUntil(2);
    expectHighlight(MENU_PLAY);
    test::resetShell();
    headless::queueKeyDown(KEY_SPACE, 0.1);
    headless::queueKeyUp(KEY_SPACE, 2.5);
    runMenuUntil(3);
    expectHighlight(MENU_LOAD);
}

// Space is looked at before Enter in every pass: with both held from the same moment on LOAD
// MAP, Space moves the highlight first and Enter then runs EDIT MAP.
TEST_F(TitleMenuTest, SpaceIsTakenBeforeEnterWhenBothAreHeld) {
    pressSpace(1);
    headless::queueKeyDown(KEY_SPACE, 1);
    headless::queueKeyDown(KEY_ENTER, 1);
    headless::queueKeyUp(KEY_SPACE, 1.1);
    headless::queueKeyUp(KEY_ENTER, 1.3);
    runMenuUntil(3);
    EXPECT_EQ(headless::runCount(), 1);
    expectHighlight(MENU_EDIT);
}

// Enter acts when it is let go: held on PLAY MAP, the title screen stays; let go, the game starts.
TEST_F(TitleMenuTest, EnterActsOnItsRelease) {
    test::writeFile(DEFAULT_MAP_PATH, test::openCaveMap(15, 15));
    for (double until : {2.9, 3.5}) {
        SCOPED_TRACE(until);
        test::resetShell();
        headless::queueKeyDown(KEY_ENTER, 1);
        headless::queueKeyUp(KEY_ENTER, 3);
        runMenuUntil(until);
        const bool playing = rowText(page(0), 32, 1, 8) == "LEVEL =1";
        EXPECT_EQ(playing, until > 3);
        if (!playing) {
            expectHighlight(MENU_PLAY);
        }
    }
}

TEST_F(TitleMenuTest, AfterPlayMapTheBoardIsUpdatedAndPlayMapHighlighted) {
    test::writeFile(DEFAULT_MAP_PATH, test::openCaveMap(15, 15));
    test::writeFile(SCORE_BOARD_PATH, "-1,\"A\",0,1\r\n-2,\"B\",0,1\r\n-3,\"C\",0,1\r\n");
    pressSpace(4);
    pressEnter(1.2);
    headless::queueTypedText("ann\r", 60);
    runMenuUntil(120);
    expectHighlight(MENU_PLAY);
    expectText(30, 70, "ann died on level 1", BLUE);
    expectText(31, 80, "Score: 0", BLUE);
    expectText(32, 70, "A died on level 1", BLUE);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "0,\"ann\",0,1\r\n-1,\"A\",0,1\r\n-2,\"B\",0,1\r\n");
}

TEST_F(TitleMenuTest, AfterLoadMapLoadMapIsHighlighted) {
    test::writeFile("maps/cave.map", test::openCaveMap(15, 15));
    pressSpace(1);
    pressEnter(1);
    headless::queueTypedText("cave\r", 2);
    headless::queueTypedText("ann\r", 60);
    runMenuUntil(120);
    expectHighlight(MENU_LOAD);
    EXPECT_TRUE(test::fileExists(SCORE_BOARD_PATH));  // a game was played and ended

    test::resetShell();
    resetScoreBoardForTest();
    std::filesystem::remove(SCORE_BOARD_PATH);
    std::filesystem::remove_all("replays");  // the first game's replay
    pressSpace(1);
    pressEnter(1);
    headless::queueTypedText("\r", 2);
    runMenuUntil(10);
    expectHighlight(MENU_LOAD);
    EXPECT_EQ(test::listFiles(), "data\ndata/KM.asc\nmaps\nmaps/cave.map\n");
}

// PLAY MAP without the default map, and LOAD MAP with a name no map has, come back to their
// item after "NO SUCH MAP", having created nothing.
TEST_F(TitleMenuTest, NoSuchMapGoesBackToTheChosenItem) {
    for (int item : {MENU_PLAY, MENU_LOAD}) {
        SCOPED_TRACE(item);
        test::resetShell();
        pressSpace(item);
        pressEnter(1);
        headless::queueTypedText("nosuch\r", 2);
        runMenuUntil(5);
        expectHighlight(item);
        EXPECT_EQ(test::listFiles(), "data\ndata/KM.asc\nmaps\n");
    }
}

TEST_F(TitleMenuTest, EditMapRunsTheEditorAndRedrawsNothing) {
    pressSpace(2);
    runMenuUntil(3);
    int shownWithoutEditor = headless::showCount();

    test::resetShell();
    headless::setRunResult(0);
    pressSpace(2);
    pressEnter(1);
    runMenuUntil(3);
    EXPECT_EQ(headless::runCount(), 1);
    EXPECT_EQ(headless::lastRunPath(), MAP_EDITOR_PATH);
    EXPECT_EQ(headless::showCount(), shownWithoutEditor);
    expectHighlight(MENU_EDIT);

    test::resetShell();
    headless::setRunResult(0);
    pressSpace(2);
    pressEnter(1);
    headless::queueKeyStroke(KEY_SPACE, ' ', 2, 0.1);
    runMenuUntil(3);
    expectHighlight(MENU_QUIT);
}

// An editor that is missing or cannot start says so for a moment, as a missing map does; its
// exit status, once started, still tells the menu nothing.
TEST_F(TitleMenuTest, EditMapWithoutAnEditorSaysSoAndComesBack) {
    for (int status : {-1, 1, 127}) {
        SCOPED_TRACE(status);
        test::resetShell();
        headless::setRunResult(status);
        pressSpace(2);
        pressEnter(1);
        runMenuUntil(1.1 + NO_EDITOR_SECONDS - 0.2);
        const bool told = status < 0;
        EXPECT_EQ(rowText(page(0), 1, 1, 18) == NO_EDITOR_TEXT, told);
        if (told) {
            expectText(1, 1, NO_EDITOR_TEXT, WHITE);
            EXPECT_EQ(rowText(page(0), 2, 1, 100), std::string(100, ' '));
        }
        test::resetShell();
        headless::setRunResult(status);
        pressSpace(2);
        pressEnter(1);
        runMenuUntil(1.1 + NO_EDITOR_SECONDS + 0.3);
        expectHighlight(MENU_EDIT);
        EXPECT_EQ(headless::runCount(), 1);
    }
}

TEST_F(TitleMenuTest, QuitEndsTheProgramWithStatusZero) {
    pressSpace(3);
    pressEnter(1);
    EXPECT_EXIT(runMenu(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::listFiles(), "data\ndata/KM.asc\nmaps\n");
}

// Under the board, the maps with a saved game, one a row while rows are left, and the rows of
// the picture untouched without one.
TEST_F(TitleMenuTest, TheMapsWithASavedGameAreListedUnderTheBoard) {
    runMenuUntil(1);
    EXPECT_EQ(rowText(page(0), 36, 70, 100), pictureText(36, 70, 100));
    EXPECT_EQ(rowText(page(0), 37, 70, 100), pictureText(37, 70, 100));

    std::filesystem::create_directory("saves");
    auto save = [](const std::string& map, uint8_t level) {
        test::writeFile(savedGamePath(map), savedGameText({map, 1, level, 100, 20}));
    };
    save(DEFAULT_MAP_PATH, 37);
    test::writeFile("saves/broken.map.sav", "no saved game");
    save("maps/tutorial.map", 2);
    test::resetShell();
    runMenuUntil(1);
    expectText(36, 70, "Saved: PLAY MAP on level 37", BLUE);
    expectText(37, 70, "Saved: tutorial on level 2", BLUE);

    save("maps/cave 2.map", 5);
    save("maps/arena.map", 9);
    test::resetShell();
    runMenuUntil(1);
    expectText(36, 70, "Saved: arena on level 9", BLUE);
    expectText(37, 70, "and 3 more saved games", BLUE);
}

// A replay the game was started to open is watched on the title screen, its last picture held
// until a key; then the menu, LOAD MAP highlighted as after any link.
TEST_F(TitleMenuTest, AReplayAskedOnTheCommandLineIsWatchedThenTheMenuComesBack) {
    auto at = [](uint64_t ms, KeyEventKind kind, uint8_t code) {
        return InputEvent{ms, static_cast<uint8_t>(kind), code};
    };
    const std::vector<InputEvent> upThenGiveUp = {
        at(1000, KeyEventKind::KEY_DOWN, KEY_UP),     at(1050, KeyEventKind::KEY_UP, KEY_UP),
        at(2000, KeyEventKind::KEY_DOWN, KEY_ESCAPE), at(2050, KeyEventKind::KEY_UP, KEY_ESCAPE),
        at(2100, KeyEventKind::KEY_DOWN, KEY_Q),      at(2100, KeyEventKind::TYPED_BYTE, 'q'),
        at(2150, KeyEventKind::KEY_UP, KEY_Q),
    };
    const test::MapBytes map = test::exitAboveMap();
    test::writeFile("maps/run.map", test::mapText(map));
    const std::vector<uint8_t> replay =
        replayBytes(recordScriptedGame(map, "maps/run.map", upThenGiveUp, 1234, "ANN"));
    test::writeFile("run.replay", std::string(replay.begin(), replay.end()));

    test::resetGame();
    openRequest.target = "run.replay";
    runMenuUntil(8);
    EXPECT_EQ(rowText(page(0), STATUS_LEVEL_ROW, 1, 8), "LEVEL =2");
    EXPECT_EQ(rowText(page(0), STATUS_SCORE_ROW, 1, 12), "SCORE = 100 ");
    EXPECT_EQ(rowText(page(0), STATUS_SCORE_ROW + 1, 1, 30), "S: SAVE AND LEAVE   Q: GIVE UP");

    test::resetGame();
    openRequest.target = "run.replay";
    pressEnter(8);
    runMenuUntil(12);
    expectHighlight(MENU_LOAD);
    EXPECT_EQ(test::listFiles(), "data\ndata/KM.asc\nmaps\nmaps/run.map\nrun.replay\n");
}

// The menu holds no close request: one ends the program at once, with nothing written.
TEST_F(TitleMenuTest, ACloseRequestInTheMenuEndsAtOnce) {
    headless::requestClose(0.5);
    EXPECT_THROW(runMenu(), headless::ProgramClosed);
    EXPECT_NEAR(clockSeconds(), 0.5, 0.01);
    EXPECT_EQ(test::listFiles(), "data\ndata/KM.asc\nmaps\n");
}

}  // namespace
}  // namespace glyphcave
