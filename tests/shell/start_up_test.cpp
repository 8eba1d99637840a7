#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "play/game_flow.h"
#include "shell/clock_random.h"
#include "shell/title_menu.h"
#include "support/game_folder_fixture.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

struct StartUpTest : test::GameFolderTest {};

TEST_F(StartUpTest, SeedsFromTheRunAndOpensOnTheTitleScreen) {
    setPages(0, 1);
    headless::setSeedSeconds(1234567.9);
    headless::setDeadline(1);
    EXPECT_THROW(startProgram(), headless::DeadlineReached);

    double drawn = randomUnit();
    seedRandom(1234567);
    EXPECT_EQ(drawn, randomUnit());
    EXPECT_EQ(TileGlyphs[FLOOR_ENTRY], FLOOR_GLYPH);
    EXPECT_EQ(WhipGlyphs[3], 196);
    EXPECT_EQ(textScreen.workPage, 1);
    EXPECT_EQ(textScreen.visiblePage, 0);
    EXPECT_TRUE(test::samePicture(headless::shownPicture(), page(0)));
    EXPECT_EQ(test::rowText(page(0), MENU_FIRST_ROW, MENU_COLUMN, MENU_COLUMN + 9), " PLAY MAP ");
}

// Started from another folder than its own, the game says which files it misses, where it
// looked, and where it runs; in its own folder it says nothing.
TEST_F(StartUpTest, StartedElsewhereTheGameSaysWhatItMissesAndWhere) {
    const std::string folder = std::filesystem::current_path().string();
    testing::internal::CaptureStderr();
    tellMissingGameFiles();
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* file : {"data/KM.asc", "data/default.map"}) {
        EXPECT_NE(said.find("glyphcave: " + std::string(file) + " is missing: looked for in " +
                            folder + "; the game runs in the folder that holds data/"),
                  std::string::npos)
            << said;
    }

    std::filesystem::create_directory("data");
    test::writeFile("data/KM.asc", "");
    test::writeFile("data/default.map", "");
    testing::internal::CaptureStderr();
    tellMissingGameFiles();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(StartUpTest, WithoutAnyDisplayTheGameSaysSoAndStops) {
    headless::setDisplayOpen(false);
    EXPECT_EXIT(startProgram(), ::testing::ExitedWithCode(1), "cannot open a window");
}

}  // namespace
}  // namespace glyphcave
