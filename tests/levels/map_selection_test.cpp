#include "levels/map_selection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_store.h"
#include "records/field_reader.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "support/map_fixture.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::rowText;

struct MapSelectionTest : test::ShellTest {
    test::WorkFolder work;
    void SetUp() override {
        ShellTest::SetUp();
        resetScoreBoardForTest();
        test::resetPlayState();
        work.enter();
        headless::setDeadline(600);  // a game that never ends fails instead of hanging
        setPages(1, 0);
    }
    void TearDown() override { work.leave(); }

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
        {"", ""},
        {"   ", ""},
        {",level1", ""},
        {"/etc/passwd", ""},
        {"\"/tmp/x\"", ""},
        {"..", ""},
        {"../data/default", ""},
        {"sub/../../x", ""},
        {"sub/..", ""},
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

TEST_F(MapSelectionTest, AnEmptyOrEscapingNameTouchesNoFile) {
    const std::string outside = (work.folder / "outside").string();
    const std::vector<std::string> cases = {
        "\r", "   \r", ",x\r", "../outside\r", "sub/../../outside\r", outside + "\r"};
    for (const std::string& typed : cases) {
        SCOPED_TRACE(typed);
        levelStore.playerCol[1] = 77;
        pressedInTheMenu();
        headless::queueTypedText(typed, clockSeconds() + 1);
        loadNamedMap();
        EXPECT_EQ(test::listFiles(), "data\nmaps\n");
        EXPECT_EQ(levelStore.playerCol[1], 77);
        EXPECT_EQ(textScreen.workPage, 1);
        EXPECT_EQ(textScreen.visiblePage, 0);
        // The prompt and the typed line stay on the visible page; page 1 is cleared.
        EXPECT_EQ(rowText(page(0), 1, 1, 15), "LOAD FILE NAME?");
        EXPECT_TRUE(cellShows(page(0), 1, 1, 'L', WHITE, BLACK));
        EXPECT_EQ(rowText(page(1), 1), std::string(100, ' '));
    }
}

TEST_F(MapSelectionTest, AFolderOrAPipeInPlaceOfAMapDoesNotHang) {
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

}  // namespace
}  // namespace glyphcave
