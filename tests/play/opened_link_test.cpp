#include "play/opened_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_store.h"
#include "levels/map_link.h"
#include "play/game_flow.h"
#include "play/game_state.h"
#include "play/playfield_view.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "support/game_folder_fixture.h"
#include "support/map_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::MapBytes;
using test::rowText;

// Maps whose levels 1..`levels` are open floor with the start at (15, `startCol`).
MapBytes openLevels(int levels, int startCol) {
    MapBytes map = test::blankMap();
    for (int level = 1; level <= levels; ++level) {
        test::openLevel(map, level, 15, startCol);
    }
    return map;
}

struct OpenedLinkTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        setPages(1, 0);
    }

    // A fresh start for the next case of a table, in the same folder.
    void startAgain() {
        test::resetGame();
        setPages(1, 0);
    }

    // Opens `target` and lets the game it starts run a few seconds; true when a game on level
    // 1 of the map was under way then.
    static bool opensAndPlays(const std::string& target, int startCol, int startRow = 15) {
        headless::setDeadline(clockSeconds() + 5);
        try {
            openLinkOrFile(target);
        } catch (const headless::DeadlineReached&) {
            return gameState.level == 1 && levelStore.playerCol[1] == startCol &&
                   levelStore.playerRow[1] == startRow;
        }
        return false;
    }

    static std::string linkOf(const std::string& name, const MapBytes& map) {
        return "https://example.org/" + mapLinkFragment(name, map);
    }
    static std::string fileText(const MapBytes& map) { return test::mapText(map); }
};

TEST_F(OpenedLinkTest, AMapFromALinkIsKeptInMapsAndPlayedAtOnce) {
    MapBytes caveMap;
    ASSERT_TRUE(readFileStart(std::string(PROJECT_SOURCE_DIR) + "/data/default.map", MAP_FILE_BYTES,
                              caveMap));
    struct Case {
        std::string name;
        MapBytes map;
    };
    const std::vector<Case> cases = {
        {"one", openLevels(1, 4)},
        {"five-levels", openLevels(5, 6)},
        {"the_cave", caveMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain();
        EXPECT_TRUE(opensAndPlays(linkOf(c.name, c.map), c.map[PLAYER_COLS_OFFSET + 1],
                                  c.map[PLAYER_ROWS_OFFSET + 1]));
        EXPECT_EQ(test::readFile("maps/" + c.name + ".map"), fileText(c.map));
    }
    EXPECT_EQ(test::listFiles(),
              "data\nmaps\nmaps/five-levels.map\nmaps/one.map\nmaps/the_cave.map\n");
}

// Nothing is written for a refused link, and the one line says why, on a black page.
TEST_F(OpenedLinkTest, ARefusedLinkWritesNothingAndSaysWhy) {
    const std::string code = mapLinkFragment("x", openLevels(1, 4)).substr(7);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#map=cut:" + code.substr(0, code.size() - 5), "THE LINK'S MAP IS DAMAGED OR CUT SHORT"},
        {"#map=..:" + code, "THE LINK'S MAP NAME MAY HOLD ONLY LETTERS, DIGITS, - AND _"},
        {"#map=a/b:" + code, "THE LINK'S MAP NAME MAY HOLD ONLY LETTERS, DIGITS, - AND _"},
        {"#map=short:" + base64UrlOf({0x03, 0x00}),
         "THE LINK'S MAP IS NOT A MAP FILE OF 93440 BYTES"},
    };
    for (const auto& [link, line] : cases) {
        SCOPED_TRACE(link.substr(0, 40));
        startAgain();
        headless::setClock(1);
        openLinkOrFile(link);
        EXPECT_EQ(rowText(page(0), 1), line + std::string(100 - line.size(), ' '));
        EXPECT_EQ(rowText(page(0), 2), std::string(100, ' '));
        EXPECT_TRUE(test::cellShows(page(0), 1, 1, line[0], WHITE, BLACK));
        EXPECT_GE(clockSeconds(), 1 + LINK_REFUSAL_SECONDS);
        EXPECT_EQ(test::listFiles(), "data\nmaps\n");
        EXPECT_EQ(textScreen.workPage, 1);
        EXPECT_EQ(textScreen.visiblePage, 0);
    }
}

// A touch screen shows the question's letters while it waits, and none once it is answered.
TEST_F(OpenedLinkTest, TheQuestionOfTheNameSaysWhichLettersItTakes) {
    test::writeFile("maps/cave.map", fileText(openLevels(2, 9)));
    const std::string link = linkOf("cave", openLevels(1, 4));
    headless::setDeadline(clockSeconds() + 1);
    EXPECT_THROW(openLinkOrFile(link), headless::DeadlineReached);
    EXPECT_EQ(headless::asking(), Asking::LETTERS);
    EXPECT_EQ(headless::askedChoices(), "R:replace it|K:keep both|C:cancel");
    startAgain();
    headless::queueKeyStroke(46, 'c', 1);
    openLinkOrFile(link);
    EXPECT_EQ(headless::asking(), Asking::KEYS);
}

TEST_F(OpenedLinkTest, AnotherMapOfTheNameIsReplacedKeptBesideOrLeftAsThePlayerSays) {
    const MapBytes theirs = openLevels(1, 4);
    const MapBytes mine = openLevels(2, 9);
    const std::string link = linkOf("cave", theirs);
    test::writeFile("maps/cave.map", fileText(mine));

    // C cancels (so does Esc): nothing is written, nothing is played.
    for (int answer : {int{'c'}, int{ESCAPE_BYTE}}) {
        startAgain();
        headless::queueKeyStroke(answer == 'c' ? 46 : KEY_ESCAPE, answer, 1);
        openLinkOrFile(link);
        EXPECT_EQ(test::listFiles(), "data\nmaps\nmaps/cave.map\n");
        EXPECT_EQ(test::readFile("maps/cave.map"), fileText(mine));
    }
    EXPECT_EQ(rowText(page(0), 1, 1, 38), "A DIFFERENT MAP IS ALREADY CALLED cave");
    EXPECT_EQ(rowText(page(0), 2, 1, 59),
              "R REPLACES IT, K KEEPS BOTH (THIS ONE AS cave-2), C CANCELS");

    // K keeps both: the new one under the first free name, and plays it; the same link again
    // finds it there and asks nothing.
    startAgain();
    headless::queueKeyStroke(37, 'K', 1);
    EXPECT_TRUE(opensAndPlays(link, 4));
    EXPECT_EQ(test::readFile("maps/cave.map"), fileText(mine));
    EXPECT_EQ(test::readFile("maps/cave-2.map"), fileText(theirs));
    startAgain();
    headless::queueKeyStroke(37, 'k', 1);
    EXPECT_TRUE(opensAndPlays(link, 4));
    EXPECT_EQ(test::listFiles(), "data\nmaps\nmaps/cave-2.map\nmaps/cave.map\n");

    // R replaces; from then on the link opens without a question.
    startAgain();
    headless::queueKeyStroke(19, 'r', 1);
    EXPECT_TRUE(opensAndPlays(link, 4));
    EXPECT_EQ(test::readFile("maps/cave.map"), fileText(theirs));
    startAgain();
    EXPECT_TRUE(opensAndPlays(link, 4));
    EXPECT_EQ(test::listFiles(), "data\nmaps\nmaps/cave-2.map\nmaps/cave.map\n");
}

TEST_F(OpenedLinkTest, AMapFileOpensAsItsLinkWould) {
    std::filesystem::create_directory("elsewhere");
    const MapBytes map = openLevels(3, 7);
    test::writeFile("elsewhere/hall_3.map", fileText(map));
    EXPECT_TRUE(opensAndPlays("elsewhere/hall_3.map", 7));
    EXPECT_EQ(test::readFile("maps/hall_3.map"), fileText(map));

    const std::vector<std::pair<std::string, std::string>> refused = {
        {"elsewhere/short.map", "THE FILE IS NOT A MAP FILE OF 93440 BYTES"},
        {"elsewhere/long.map", "THE FILE IS NOT A MAP FILE OF 93440 BYTES"},
        {"elsewhere/two words.map",
         "A MAP FILE'S NAME MAY HOLD ONLY LETTERS, DIGITS, - AND _ BEFORE .map"},
        {"elsewhere/gone.map", "THERE IS NO SUCH MAP FILE"},
    };
    test::writeFile("elsewhere/short.map", fileText(map).substr(1));
    test::writeFile("elsewhere/long.map", fileText(map) + "x");
    test::writeFile("elsewhere/two words.map", fileText(map));
    for (const auto& [path, line] : refused) {
        SCOPED_TRACE(path);
        startAgain();
        openLinkOrFile(path);
        EXPECT_EQ(rowText(page(0), 1, 1, static_cast<int>(line.size())), line);
        EXPECT_EQ(test::listFiles(),
                  "data\nelsewhere\nelsewhere/hall_3.map\nelsewhere/long.map\nelsewhere/short.map\n"
                  "elsewhere/two words.map\nmaps\nmaps/hall_3.map\n");
    }
}

// A game on the exit-above map: one step up to level 2 for 100 points, then given up.
Replay recordedRun(const MapBytes& map, const std::string& mapPath) {
    auto at = [](uint64_t ms, KeyEventKind kind, uint8_t code) {
        return InputEvent{ms, static_cast<uint8_t>(kind), code};
    };
    const std::vector<InputEvent> keys = {
        at(1000, KeyEventKind::KEY_DOWN, KEY_UP),     at(1050, KeyEventKind::KEY_UP, KEY_UP),
        at(2000, KeyEventKind::KEY_DOWN, KEY_ESCAPE), at(2050, KeyEventKind::KEY_UP, KEY_ESCAPE),
        at(2100, KeyEventKind::KEY_DOWN, KEY_Q),      at(2100, KeyEventKind::TYPED_BYTE, 'q'),
        at(2150, KeyEventKind::KEY_UP, KEY_Q),
    };
    return recordScriptedGame(map, mapPath, keys, 1234, "ANN");
}

TEST_F(OpenedLinkTest, AReplayFromALinkIsWatchedOnItsMapAndKeepsTheMapItBrings) {
    prepareReplayPlayback();
    const MapBytes map = test::exitAboveMap();
    const Replay run = recordedRun(map, "maps/run.map");
    ASSERT_EQ(run.endLevel, 2);
    ASSERT_EQ(run.endScore, 100);
    const std::vector<uint8_t> replay = replayBytes(run);
    const std::string replayCode = linkCodeOf(replay);
    const std::string both = mapLinkFragment("run", map) + "&replay=" + replayCode;

    // Watched to the recorded end, given up on level 2 with 100 points, whose picture stays
    // until a key; then nothing is played.
    auto watched = [&](const std::string& target) {
        startAgain();
        headless::setClock(1);
        headless::queueKeyStroke(KEY_ENTER, ENTER_BYTE, 10);
        openLinkOrFile(target);
        return clockSeconds() > 10 && clockSeconds() < 11 &&
               rowText(page(0), STATUS_LEVEL_ROW, 1, 8) == "LEVEL =2" &&
               rowText(page(0), STATUS_SCORE_ROW, 1, 12) == "SCORE = 100 " &&
               rowText(page(0), STATUS_SCORE_ROW + 1, 1, 30) == "S: SAVE AND LEAVE   Q: GIVE UP";
    };
    EXPECT_TRUE(watched("https://example.org/" + both));
    EXPECT_EQ(test::readFile("maps/run.map"), fileText(map));
    EXPECT_TRUE(watched("#replay=" + replayCode));  // the map from the player's folder
    test::writeFile("run.replay", std::string(replay.begin(), replay.end()));
    EXPECT_TRUE(watched("run.replay"));
    EXPECT_EQ(test::listFiles(), "data\nmaps\nmaps/run.map\nrun.replay\n");

    // Refused, with nothing written: a replay without its map, on another map, or no replay.
    const MapBytes other = openLevels(2, 9);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"#map=other:" + linkCodeOf(other) + "&replay=" + replayCode,
         "THE REPLAY WAS PLAYED ON ANOTHER MAP THAN maps/other.map"},
        {"#replay=" + linkCodeOf({'G', 'C', 'R', 'E', 'P', 'L', 'A', 'X'}),
         "THE REPLAY CANNOT BE READ: "},
        {"#replay=" + replayCode, "THE REPLAY'S MAP maps/run.map IS NOT HERE"},
        {"elsewhere.replay", "THERE IS NO SUCH REPLAY FILE"},
    };
    std::filesystem::remove("maps/run.map");
    for (const auto& [link, line] : refused) {
        SCOPED_TRACE(link.substr(0, 40));
        startAgain();
        openLinkOrFile(link);
        EXPECT_EQ(rowText(page(0), 1, 1, static_cast<int>(line.size())), line);
        EXPECT_EQ(test::listFiles(), "data\nmaps\nrun.replay\n");
    }
    test::writeFile("maps/run.map", fileText(other));
    startAgain();
    openLinkOrFile("#replay=" + replayCode);
    EXPECT_EQ(rowText(page(0), 1, 1, 54), "THE REPLAY WAS PLAYED ON ANOTHER MAP THAN maps/run.map");

    // A forged end is not what is shown: the game is watched as it was played.
    Replay forged = run;
    forged.endScore = 900;
    test::writeFile("maps/run.map", fileText(map));
    EXPECT_TRUE(watched("#replay=" + linkCodeOf(replayBytes(forged))));
}

TEST_F(OpenedLinkTest, TheCommandLineTakesOneLinkOrFileToOpen) {
    const char* none[] = {"glyphcave"};
    EXPECT_TRUE(takeProgramArguments(1, none));
    EXPECT_EQ(openRequest.target, "");
    EXPECT_FALSE(openRequested());
    const char* link[] = {"glyphcave", "--open", "#map=x:AA"};
    EXPECT_TRUE(takeProgramArguments(3, link));
    EXPECT_EQ(openRequest.target, "#map=x:AA");
    for (int count : {2, 4}) {
        const char* other[] = {"glyphcave", "--open", "a.map", "b.map"};
        EXPECT_FALSE(takeProgramArguments(count, other));
    }
    const char* unknown[] = {"glyphcave", "--play", "a.map"};
    EXPECT_FALSE(takeProgramArguments(3, unknown));
    // Taken once: the menu opens it, and it is gone.
    headless::setClock(1);
    EXPECT_TRUE(openRequested());
    EXPECT_EQ(openRequest.target, "");
    EXPECT_FALSE(openRequested());
}

}  // namespace
}  // namespace glyphcave
