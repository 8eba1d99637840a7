#include "levels/map_selection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_store.h"
#include "play/game_flow.h"
#include "records/field_reader.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/file_faults.h"
#include "shell/glyph_tables.h"
#include "support/game_folder_fixture.h"
#include "support/map_fixture.h"
#include "support/not_under_node.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::rowText;

struct MapSelectionTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        headless::setDeadline(600);  // a game that never ends fails instead of hanging
        setPages(1, 0);
    }
    void TearDown() override {
        clearFileFaults();
        GameFolderTest::TearDown();
    }

    // What the menu leaves in the typed-key queue: Space to reach LOAD MAP, the Enter that chose
    // it.
    static void pressedInTheMenu() {
        headless::queueTypedText(" \r");
        headless::advanceClock(0.5);
    }
    static void writeMap(const std::string& path, uint8_t startRow, uint8_t startCol) {
        test::writeFile(path, test::openCaveMap(startRow, startCol));
    }
};

TEST_F(MapSelectionTest, TypedNamesBecomePathsInsideTheMapsFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"level1", "maps/level1.map"},
        {"  cave 2", "maps/cave 2.map"},
        {"cave  ", "maps/cave  .map"},
        {"a,b", "maps/a.map"},
        {"\"a,b\"", "maps/a,b.map"},
        {"it\"s", "maps/it\"s.map"},
        {"sub/deep", "maps/sub/deep.map"},
        {"..x", "maps/..x.map"},
        {"x..", "maps/x...map"},
        {"tutorial.map", "maps/tutorial.map"},
        {"a.map.map", "maps/a.map.map"},
        {".map", "maps/.map.map"},
        {"", ""},
        {"   ", ""},
        {",level1", ""},
        {"/level1", "maps//level1.map"},
        {"\"/tmp/x\"", "maps//tmp/x.map"},
        {"..", "maps/...map"},
        {"sub/..", "maps/sub/...map"},
        {"sub/../x", "maps/sub/../x.map"},
        {"../data/default", ""},
        {"sub/../../x", ""},
        {"./../x", ""},
        {"/../x", ""},
        {"a/../../a/x", ""},
    };
    for (const auto& [typed, path] : cases) {
        EXPECT_EQ(namedMapPath(typedName(typed)), path) << typed;
    }
}

TEST_F(MapSelectionTest, TheLoadingScreenShowsTheStartOfLevelOne) {
    writeMap("maps/cave.map", 7, 5);
    clearScreen();
    loadNamedMapFile("maps/cave.map");
    EXPECT_EQ(rowText(page(0), 1, 1, 14), "made ite here ");
    EXPECT_TRUE(cellShows(page(0), 1, 1, 'm', WHITE, BLACK));
    EXPECT_EQ(rowText(page(0), 2), "5             7" + std::string(85, ' '));
    EXPECT_TRUE(cellShows(page(0), 3, 1, FLOOR_GLYPH, WHITE, BLACK));
    EXPECT_EQ(rowText(page(0), 4), std::string(100, ' '));

    // A start outside the level shows glyph 0 and reads nothing beyond the level.
    std::string map = test::openCaveMap(200, 40);
    test::writeFile("maps/far.map", map);
    clearScreen();
    loadNamedMapFile("maps/far.map");
    EXPECT_EQ(rowText(page(0), 2, 1, 17), "40            200");
    EXPECT_TRUE(cellShows(page(0), 3, 1, 0, WHITE, BLACK));
}

TEST_F(MapSelectionTest, ANamedMapIsLoadedAndPlayed) {
    struct Case {
        std::string typed;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"  cave 2\r", "maps/cave 2.map"},
        {"a,b\r", "maps/a.map"},
        {"\"a,b\"\r", "maps/a,b.map"},
        {"sub/deep\r", "maps/sub/deep.map"},
    };
    std::filesystem::create_directory("maps/sub");
    uint8_t startCol = 3;
    for (const Case& c : cases) {
        writeMap(c.file, 15, startCol++);
    }
    startCol = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove(SCORE_BOARD_PATH);
        pressedInTheMenu();
        headless::queueTypedText(c.typed, clockSeconds() + 1);
        headless::queueTypedText("ann\r", clockSeconds() + 60);  // the name at the end of the game
        loadNamedMap();
        EXPECT_EQ(levelStore.playerCol[1], startCol++);
        EXPECT_TRUE(test::fileExists(SCORE_BOARD_PATH));
        EXPECT_EQ(textScreen.workPage, 1);
        EXPECT_EQ(textScreen.visiblePage, 0);
    }
}

// An empty name goes back at once; a name that names no map file, or one outside the maps
// folder, shows "NO SUCH MAP" under the typed line first. Neither opens or creates a file.
TEST_F(MapSelectionTest, ANameThatNamesNoMapTouchesNoFile) {
    std::filesystem::create_directory("maps/folder.map");
    const std::string outside = (work.folder / "outside").string();
    struct Case {
        std::string typed;
        bool noSuchMap;
    };
    const std::vector<Case> cases = {
        {"", false},          {"   ", false},   {",x", false},        {"nosuch", true},
        {"nosuch.map", true}, {"folder", true}, {"../outside", true}, {"sub/../../outside", true},
        {outside, true},
    };
    const std::string files = test::listFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        levelStore.playerCol[1] = 77;
        pressedInTheMenu();
        double typedAt = clockSeconds() + 1;
        headless::queueTypedText(c.typed + "\r", typedAt);
        double enterUp = typedAt + 0.06 * static_cast<double>(c.typed.size()) + 0.03;
        loadNamedMap();
        EXPECT_EQ(test::listFiles(), files);
        EXPECT_EQ(levelStore.playerCol[1], 77);
        EXPECT_EQ(textScreen.workPage, 1);
        EXPECT_EQ(textScreen.visiblePage, 0);
        // The prompt and the typed line stay on the visible page; page 1 is cleared.
        EXPECT_EQ(rowText(page(0), 1, 1, 15), "LOAD FILE NAME?");
        EXPECT_TRUE(cellShows(page(0), 1, 1, 'L', WHITE, BLACK));
        EXPECT_EQ(rowText(page(1), 1), std::string(100, ' '));
        double held = c.noSuchMap ? NO_SUCH_MAP_SECONDS : 0;
        EXPECT_GE(clockSeconds(), enterUp + held - 1e-9);  // the clock may land on the time itself
        EXPECT_LE(clockSeconds(), enterUp + held + 0.03);
        if (c.noSuchMap) {
            EXPECT_EQ(rowText(page(0), 2), "NO SUCH MAP" + std::string(89, ' '));
            EXPECT_TRUE(cellShows(page(0), 2, 1, 'N', WHITE, BLACK));
        } else {
            EXPECT_EQ(rowText(page(0), 2), std::string(100, ' '));
        }
    }
}

// A map that fails while it is read is no map to play: NO SUCH MAP, the reason on the standard
// error stream, no game and so no board written; the same for PLAY MAP's default map.
TEST_F(MapSelectionTest, AMapThatFailsWhileItIsReadIsNotPlayed) {
    writeMap("maps/cave.map", 7, 5);
    writeMap(DEFAULT_MAP_PATH, 7, 5);
    levelStore.playerCol[1] = 77;
    pressedInTheMenu();
    headless::queueTypedText("cave\r", clockSeconds() + 1);
    // The list under the prompt reads cave.map first, to say how many levels it plays: the fault
    // strikes the read that loads it.
    const int readsBefore = fileFaultPlan.seen[static_cast<int>(FileCall::READ)];
    readMapFile("maps/cave.map", false);
    const int listingReads = fileFaultPlan.seen[static_cast<int>(FileCall::READ)] - readsBefore;
    armFileFault(FileCall::READ, listingReads + 1, FaultKind::FAIL);
    testing::internal::CaptureStderr();
    loadNamedMap();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glyphcave: cannot read maps/cave.map: " + std::string(std::strerror(EIO)) + "\n");
    EXPECT_EQ(rowText(page(0), 2), "THIS MAP CANNOT BE READ" + std::string(77, ' '));
    EXPECT_EQ(levelStore.playerCol[1], 77);
    EXPECT_FALSE(test::fileExists(SCORE_BOARD_PATH));
    EXPECT_EQ(textScreen.workPage, 1);
    EXPECT_EQ(textScreen.visiblePage, 0);

    clearFileFaults();
    armFileFault(FileCall::READ, 1, FaultKind::FAIL);
    testing::internal::CaptureStderr();
    playDefaultMap();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glyphcave: cannot read data/default.map: " + std::string(std::strerror(EIO)) + "\n");
    EXPECT_EQ(rowText(page(0), 1), "THIS MAP CANNOT BE READ" + std::string(77, ' '));
    EXPECT_FALSE(test::fileExists(SCORE_BOARD_PATH));
}

// A map that fails while the list reads it is listed all the same, and said to be unreadable.
TEST_F(MapSelectionTest, AMapThatCannotBeReadIsListedAsSuch) {
    writeMap("maps/cave.map", 7, 5);
    writeMap("maps/good.map", 7, 5);
    pressedInTheMenu();
    armFileFault(FileCall::READ, 1, FaultKind::FAIL);
    headless::setDeadline(clockSeconds() + 1);
    EXPECT_THROW(loadNamedMap(), headless::DeadlineReached);
    EXPECT_EQ(rowText(page(0), 5, 1, 22), "cave  (cannot be read)");
    EXPECT_EQ(rowText(page(0), 6, 1, 17), "good  (90 levels)");
}

TEST_F(MapSelectionTest, ANameEndingInMapIsTakenWithoutIt) {
    std::filesystem::copy_file(std::string(PROJECT_SOURCE_DIR) + "/maps/tutorial.map",
                               "maps/tutorial.map");
    const std::string tutorial = test::readFile("maps/tutorial.map");
    const std::string files = test::listFiles();
    pressedInTheMenu();
    headless::queueTypedText("tutorial.map\r", clockSeconds() + 1);
    headless::setDeadline(clockSeconds() + 3);  // the game is under way by then
    EXPECT_THROW(loadNamedMap(), headless::DeadlineReached);
    EXPECT_EQ(test::listFiles(), files);
    EXPECT_EQ(levelStore.playerCol[1], static_cast<uint8_t>(tutorial[1]));
    EXPECT_EQ(levelStore.playerRow[1], static_cast<uint8_t>(tutorial[RECORD_SIZE + 1]));
    EXPECT_EQ(rowText(page(0), 32, 1, 8), "LEVEL =1");
}

// The maps that can be typed are listed below the prompt, sorted, without ".map"; other files
// and folders are not, each with the number of levels it plays, and a long list stops at the last
// row without scrolling the prompt away.
TEST_F(MapSelectionTest, ThePromptListsTheMaps) {
    std::filesystem::create_directory("maps/folder.map");
    for (const char* name :
         {"maps/b.map", "maps/cave 2.map", "maps/a.map", "maps/notes.txt", "maps/.map"}) {
        test::writeFile(name, "");
    }
    // b plays three levels: floor on levels 1..3 and 5, none on level 4.
    test::MapBytes threeLevels = test::blankMap();
    for (int level : {1, 2, 3, 5}) {
        test::putTile(threeLevels, 9, 9, level, FLOOR_GLYPH);
    }
    test::writeFile("maps/b.map", test::mapText(threeLevels));
    pressedInTheMenu();
    headless::setDeadline(clockSeconds() + 1);
    EXPECT_THROW(loadNamedMap(), headless::DeadlineReached);
    EXPECT_EQ(rowText(page(0), 1, 1, 15), "LOAD FILE NAME?");
    EXPECT_EQ(rowText(page(0), 4), std::string(100, ' '));
    EXPECT_EQ(rowText(page(0), 5, 1, 14), "a  (1 level)  ");
    EXPECT_TRUE(cellShows(page(0), 5, 1, 'a', WHITE, BLACK));
    EXPECT_EQ(rowText(page(0), 6, 1, 14), "b  (3 levels) ");
    EXPECT_EQ(rowText(page(0), 7), "cave 2  (1 level)" + std::string(83, ' '));
    EXPECT_EQ(rowText(page(0), 8), std::string(100, ' '));

    test::resetShell();
    std::filesystem::remove_all("maps");
    std::filesystem::create_directory("maps");
    for (int k = 0; k < 40; ++k) {
        test::writeFile("maps/m" + std::to_string(100 + k) + ".map", "");
    }
    pressedInTheMenu();
    headless::setDeadline(clockSeconds() + 1);
    EXPECT_THROW(loadNamedMap(), headless::DeadlineReached);
    EXPECT_EQ(rowText(page(0), 1, 1, 15), "LOAD FILE NAME?");
    EXPECT_EQ(rowText(page(0), 5, 1, 4), "m100");
    EXPECT_EQ(rowText(page(0), 37, 1, 5), "m132 ");
}

TEST_F(MapSelectionTest, AFolderOrAPipeInPlaceOfAMapDoesNotHang) {
    NOT_UNDER_NODE("a named pipe");
    std::filesystem::create_directory("maps/folder.map");
    ASSERT_EQ(mkfifo("maps/pipe.map", 0644), 0);  // nobody writes it: a blocking open would hang
    for (const char* path : {"maps/folder.map", "maps/pipe.map"}) {
        SCOPED_TRACE(path);
        levelStore.playerCol[1] = 9;
        clearScreen();
        loadNamedMapFile(path);
        EXPECT_EQ(levelStore.playerCol[1], 9);
        EXPECT_TRUE(cellShows(page(0), 3, 1, 0, WHITE, BLACK));
    }
}

TEST_F(MapSelectionTest, PlayMapLoadsTheDefaultMap) {
    writeMap(DEFAULT_MAP_PATH, 15, 12);
    headless::queueTypedText("ann\r", 60);
    playDefaultMap();
    EXPECT_EQ(levelStore.playerCol[1], 12);
    EXPECT_TRUE(test::fileExists(SCORE_BOARD_PATH));
}

TEST_F(MapSelectionTest, PlayMapWithoutTheDefaultMapSaysSoAndCreatesNothing) {
    levelStore.playerCol[1] = 77;
    setColor(0xFF0000, 0x0000FF);
    headless::setClock(1);
    playDefaultMap();
    EXPECT_EQ(test::listFiles(), "data\nmaps\n");
    EXPECT_EQ(levelStore.playerCol[1], 77);
    EXPECT_EQ(rowText(page(0), 1), "NO SUCH MAP" + std::string(89, ' '));
    EXPECT_TRUE(cellShows(page(0), 1, 1, 'N', WHITE, BLACK));
    EXPECT_TRUE(cellShows(page(0), 37, 100, ' ', WHITE, BLACK));
    EXPECT_GE(clockSeconds(), 1 + NO_SUCH_MAP_SECONDS);
    EXPECT_LE(clockSeconds(), 1 + NO_SUCH_MAP_SECONDS + 0.01);
    EXPECT_EQ(textScreen.workPage, 1);
    EXPECT_EQ(textScreen.visiblePage, 0);
}

}  // namespace
}  // namespace glyphcave
