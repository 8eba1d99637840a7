// The saved game of a map, offered or reported before PLAY MAP and LOAD MAP start a game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_store.h"
#include "levels/map_selection.h"
#include "play/game_flow.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "records/saved_game.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "support/game_folder_fixture.h"
#include "support/map_fixture.h"
#include "support/not_under_node.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::rowText;

struct SavedGameOfferTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        test::writeFile(DEFAULT_MAP_PATH, test::openCaveMap(15, 15));
        test::writeFile("maps/cave.map", test::openCaveMap(15, 15));
        setPages(1, 0);
    }

    // Starts afresh at clock 0 with the keys of the menu and, for LOAD MAP, the typed name; the
    // offer then stands from about 1.5 s on.
    static void chooseItem(bool loadMap) {
        test::resetGame();
        setPages(1, 0);
        headless::setDeadline(600);
        if (loadMap) {
            headless::queueTypedText(" \r");  // Space to LOAD MAP, the Enter that chose it
            headless::advanceClock(0.5);
            headless::queueTypedText("cave\r", 1.0);
        }
    }
    static void run(bool loadMap) {
        if (loadMap) {
            loadNamedMap();
        } else {
            playDefaultMap();
        }
    }
    // A saved game of the map as the game writes it: level 37, 3400 points, 3 whips.
    static std::string saveOn(const std::string& mapPath) {
        choosePlayedMap(mapPath);
        arrival.level = 37;
        arrival.score = 3400;
        arrival.whips = 3;
        EXPECT_TRUE(saveGame());
        return test::readFile(savedGamePath(mapPath));
    }
};

// Y takes the game up on its level with its figures and deletes the file at once; the game then
// ends as any game does, on the board with its level. N plays from level 1 and keeps the file.
TEST_F(SavedGameOfferTest, YContinuesTheSavedGameAndNKeepsIt) {
    struct Case {
        const char* what;
        bool loadMap;
        int row;  // of the offer on the visible page
        bool yes;
    };
    const Case cases[] = {
        {"LOAD MAP, Y", true, 2, true},
        {"PLAY MAP, N", false, 1, false},
        {"PLAY MAP, y", false, 1, true},
        {"LOAD MAP, n", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string map = c.loadMap ? "maps/cave.map" : DEFAULT_MAP_PATH;
        const std::string file = savedGamePath(map);
        const std::string saved = saveOn(map);

        // The offer waits for Y or N; other keys pass.
        chooseItem(c.loadMap);
        headless::queueKeyStroke(30, 'a', 2.0);
        headless::setDeadline(3.0);
        EXPECT_THROW(run(c.loadMap), headless::DeadlineReached);
        const std::string offer = "CONTINUE YOUR GAME ON LEVEL 37 WITH 3400 POINTS? (Y/N)";
        EXPECT_EQ(rowText(page(0), c.row), offer + std::string(100 - offer.size(), ' '));
        EXPECT_TRUE(test::cellShows(page(0), c.row, 1, 'C', WHITE, BLACK));
        EXPECT_EQ(test::readFile(file), saved);

        chooseItem(c.loadMap);
        char answer = c.yes ? (c.loadMap ? 'Y' : 'y') : (c.loadMap ? 'n' : 'N');
        headless::queueKeyStroke(c.yes ? KEY_Y : KEY_N, answer, 2.0);
        headless::setDeadline(2.3);  // the game has started, no enemy step yet
        EXPECT_THROW(run(c.loadMap), headless::DeadlineReached);
        EXPECT_EQ(gameState.level, c.yes ? 37 : 1);
        EXPECT_EQ(gameState.score, c.yes ? 3400 : 0);
        EXPECT_EQ(gameState.whips, c.yes ? 3 : START_WHIPS);
        EXPECT_EQ(rowText(page(0), 32, 1, 9), c.yes ? "LEVEL =37" : "LEVEL =1 ");
        EXPECT_EQ(test::fileExists(file), !c.yes);

        // To the end: caught in the open cave, the name, the board.
        chooseItem(c.loadMap);
        if (!c.yes) {
            ASSERT_EQ(test::readFile(file), saved);
        } else {
            saveOn(map);
        }
        headless::queueKeyStroke(c.yes ? KEY_Y : KEY_N, answer, 2.0);
        headless::queueTypedText("ann\r", 60);
        run(c.loadMap);
        EXPECT_EQ(playEnd, PlayEnd::OVER);
        EXPECT_EQ(scoreBoard.entries[0].name, c.yes ? "ann" : "");
        EXPECT_EQ(scoreBoard.entries[0].level, c.yes ? 37 : 0);
        EXPECT_EQ(test::fileExists(file), !c.yes);
        std::filesystem::remove(file);
        std::filesystem::remove(SCORE_BOARD_PATH);
        resetScoreBoardForTest();
    }
}

// Y on a saved game that the player may read but not remove (saves/ is not his to change): it
// is not taken up, since it would stay to be taken up again; the report says why, no game
// starts, and the file stays. Played by a child that is nobody when the test runs as the
// superuser, who may remove any file; its status is 0 as expected, 1 not, 2 when it could not
// become nobody.
TEST_F(SavedGameOfferTest, ASavedGameThatCannotBeRemovedIsNotTakenUp) {
    NOT_UNDER_NODE("a child process that becomes another user");
    namespace fs = std::filesystem;
    const std::string saved = saveOn(DEFAULT_MAP_PATH);
    fs::permissions(work.folder, fs::perms(0755));
    fs::permissions(SAVES_FOLDER, fs::perms(0555));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        chooseItem(false);
        headless::queueKeyStroke(KEY_Y, 'y', 2.0);
        headless::setDeadline(2.0 + SAVED_GAME_REPORT_SECONDS + 1);
        try {
            playDefaultMap();
        } catch (const headless::DeadlineReached&) {
            _exit(1);  // a game was started
        }
        const std::string stuck = SAVED_GAME_STUCK_TEXT;
        const bool told = rowText(page(0), 2) == stuck + std::string(100 - stuck.size(), ' ');
        _exit(told && gameState.level != 37 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(SAVES_FOLDER, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not as expected; 2: could not become nobody";
    EXPECT_EQ(test::readFile(savedGamePath(DEFAULT_MAP_PATH)), saved);
}

// A saved game of a map changed since, or a file that is no saved game, is reported in the row
// of the offer and not offered; the file stays as it was, and a game from level 1 follows.
TEST_F(SavedGameOfferTest, AChangedMapOrABrokenFileIsReportedAndKept) {
    const std::string good = saveOn(DEFAULT_MAP_PATH);
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string file;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"the map changed", good, MAP_CHANGED_TEXT},
        {"truncated", good.substr(0, good.size() / 2), SAVED_GAME_BROKEN_TEXT},
        {"garbage", "\x7f\x45LF\x02\x01\x01\n\xff", SAVED_GAME_BROKEN_TEXT},
        {"level 0", replaced("level: 37", "level: 0"), SAVED_GAME_BROKEN_TEXT},
        {"level 91", replaced("level: 37", "level: 91"), SAVED_GAME_BROKEN_TEXT},
        {"whips 101", replaced("whips: 3", "whips: 101"), SAVED_GAME_BROKEN_TEXT},
        {"a negative score", replaced("score: 3400", "score: -3400"), SAVED_GAME_BROKEN_TEXT},
        {"another map's", replaced("data/default.map", "maps/cave.map"), SAVED_GAME_BROKEN_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool changed = c.report == MAP_CHANGED_TEXT;
        test::writeFile(DEFAULT_MAP_PATH, test::openCaveMap(15, changed ? 16 : 15));
        test::writeFile("saves/default.sav", c.file);
        const std::string written = test::readFile("saves/default.sav");

        chooseItem(false);
        headless::setDeadline(1.0);
        EXPECT_THROW(playDefaultMap(), headless::DeadlineReached);
        const std::string report = c.report;
        EXPECT_EQ(rowText(page(0), 1), report + std::string(100 - report.size(), ' '));

        chooseItem(false);
        headless::setDeadline(SAVED_GAME_REPORT_SECONDS + 0.2);
        EXPECT_THROW(playDefaultMap(), headless::DeadlineReached);
        EXPECT_EQ(rowText(page(0), 32, 1, 9), "LEVEL =1 ");
        EXPECT_EQ(gameState.score, 0);
        EXPECT_EQ(test::readFile("saves/default.sav"), written);
    }
}

// N at the offer, then a close on level 1: the better game stays under the map's save name and
// the new one is kept beside it under the next; the next offer is still the better one, and
// once that is taken up, the other is offered.
TEST_F(SavedGameOfferTest, ALowerSaveAfterNKeepsTheBetterGameBesideIt) {
    const std::string saved = saveOn(DEFAULT_MAP_PATH);
    chooseItem(false);
    headless::queueKeyStroke(KEY_N, 'n', 2.0);
    headless::requestClose(2.5);
    EXPECT_THROW(playDefaultMap(), headless::ProgramClosed);
    EXPECT_EQ(test::readFile("saves/default.sav"), saved);
    SavedGame kept{};
    ASSERT_TRUE(parseSavedGame(test::readFile("saves/default-2.sav"), kept));
    EXPECT_EQ(kept.level, 1);
    EXPECT_EQ(kept.score, 0);
    readSavedGames();
    EXPECT_EQ(savedGames.games.size(), 2u);

    for (const auto& [level, score] : {std::pair{37, 3400}, std::pair{1, 0}}) {
        SCOPED_TRACE(level);
        chooseItem(false);
        headless::queueKeyStroke(KEY_Y, 'y', 2.0);
        headless::setDeadline(2.3);
        EXPECT_THROW(playDefaultMap(), headless::DeadlineReached);
        EXPECT_EQ(gameState.level, level);
        EXPECT_EQ(gameState.score, score);
    }
    EXPECT_FALSE(test::fileExists("saves/default.sav"));
    EXPECT_FALSE(test::fileExists("saves/default-2.sav"));
}

}  // namespace
}  // namespace glyphcave
