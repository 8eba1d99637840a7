#include "records/saved_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_store.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "support/game_folder_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

struct SavedGameTest : test::GameFolderTest {
    // A literal, not built by savedGameText, so that a change to the written format fails the
    // comparison. Many of the broken files are this text with a single replacement.
    static std::string tutorialText() {
        return "GLYPH CAVE SAVED GAME\n"
               "map: maps/tutorial.map\n"
               "checksum: 0123456789abcdef\n"
               "level: 37\n"
               "score: 3400\n"
               "whips: 3\n";
    }
};

TEST_F(SavedGameTest, AGameIsWrittenAsReadableLinesAndReadsBackTheSame) {
    const SavedGame game = {"maps/tutorial.map", 0x0123456789abcdefu, 37, 3400, 3};
    EXPECT_EQ(savedGameText(game), tutorialText());
    // Both ends of the ranges: checksum 0 and all 64 bits set, level 1 and 90, score 0 and
    // INT32_MAX, whips 0 and MAX_WHIPS. The paths add a blank, bytes outside ASCII, a comma and
    // quotes, which must come back unchanged.
    const std::vector<SavedGame> edges = {
        {"data/default.map", 0, 1, 0, 0},
        {"maps/cave 2.map", ~uint64_t{0}, 90, INT32_MAX, MAX_WHIPS},
        {"maps/\xe9t\xe9/x,\"y\".map", 42, 12, 7, 20},
    };
    for (const SavedGame& edge : edges) {
        SavedGame read{};
        ASSERT_TRUE(parseSavedGame(savedGameText(edge), read)) << savedGameText(edge);
        EXPECT_EQ(read.mapPath, edge.mapPath);
        EXPECT_EQ(read.mapChecksum, edge.mapChecksum);
        EXPECT_EQ(read.level, edge.level);
        EXPECT_EQ(read.score, edge.score);
        EXPECT_EQ(read.whips, edge.whips);
    }
    // Edited on another system: CR LF line ends, capital hex digits, no end after the last line.
    std::string edited =
        "GLYPH CAVE SAVED GAME\r\nmap: maps/tutorial.map\r\n"
        "checksum: 0123456789ABCDEF\r\nlevel: 37\r\nscore: 3400\r\nwhips: 3";
    SavedGame read{};
    ASSERT_TRUE(parseSavedGame(edited, read));
    EXPECT_EQ(read.mapChecksum, 0x0123456789abcdefu);
    EXPECT_EQ(read.whips, 3);
}

// Every kind of file the game did not write is refused, and the game handed in stays as it was.
TEST_F(SavedGameTest, ABrokenFileIsRefused) {
    // Changes the first match only. The text must contain it: find would otherwise return npos,
    // and replace throws std::out_of_range for that position.
    auto replaced = [](const std::string& from, const std::string& to) {
        std::string text = tutorialText();
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string good = tutorialText();
    struct Case {
        const char* what;
        std::string text;
    };
    // Some figures catch a range check made too late. 356 whips has the low byte 356 - 256 = 100,
    // just below the refused 101, and 2147483648 is INT32_MAX + 1.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated in the heading", good.substr(0, 10)},
        {"truncated before the whips", good.substr(0, good.find("whips"))},
        {"truncated in the checksum", good.substr(0, good.find("89ab"))},
        {"garbage", "\x01\xff\xfe garbage \n\n\x1a"},
        {"another heading", replaced("GLYPH CAVE", "GLYPH CAVES")},
        {"a line more", good + "lives: 3\n"},
        {"an empty line more", good + "\n"},
        {"lines swapped", replaced("level: 37\nscore: 3400", "score: 3400\nlevel: 37")},
        {"no map", replaced("maps/tutorial.map", "")},
        {"a control byte in the map", replaced("tutorial", "tut\torial")},
        {"a short checksum", replaced("0123456789abcdef", "0123456789abcde")},
        {"a checksum not in hex", replaced("0123456789abcdef", "0123456789abcdeg")},
        {"level 0", replaced("level: 37", "level: 0")},
        {"level 91", replaced("level: 37", "level: 91")},
        {"level 256", replaced("level: 37", "level: 256")},
        {"a negative level", replaced("level: 37", "level: -1")},
        {"whips 101", replaced("whips: 3", "whips: 101")},
        {"whips 356", replaced("whips: 3", "whips: 356")},
        {"negative whips", replaced("whips: 3", "whips: -1")},
        {"a negative score", replaced("score: 3400", "score: -5")},
        {"a score past int32", replaced("score: 3400", "score: 2147483648")},
        {"a score of many digits", replaced("score: 3400", "score: 99999999999999999999")},
        {"a sign on the score", replaced("score: 3400", "score: +3400")},
        {"a blank after a figure", replaced("level: 37", "level: 37 ")},
        {"a fraction", replaced("score: 3400", "score: 3400.5")},
        {"no figure", replaced("whips: 3", "whips: ")},
        {"no blank after the label", replaced("level: 37", "level:37")},
    };
    for (const Case& c : cases) {
        // A parser that stored fields as it went would have replaced the path and level before it
        // met a bad whips line.
        SavedGame game = {"kept", 1, 2, 3, 4};
        EXPECT_FALSE(parseSavedGame(c.text, game)) << c.what;
        EXPECT_EQ(game.mapPath, "kept") << c.what;
        EXPECT_EQ(game.level, 2) << c.what;
    }
}

TEST_F(SavedGameTest, EveryMapHasAFileOfItsOwn) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"data/default.map", "saves/default.sav"},
        {"maps/default.map", "saves/default.map.sav"},
        {"maps/tutorial.map", "saves/tutorial.map.sav"},
        {"maps/cave 2.map", "saves/cave 2.map.sav"},
        {"maps/sub/deep.map", "saves/sub%2Fdeep.map.sav"},
        {"maps/sub%2Fdeep.map", "saves/sub%252Fdeep.map.sav"},
        {"maps/../x.map", "saves/..%2Fx.map.sav"},
        {"maps/.map", ""},
        {"maps/x.txt", ""},
        {"other/x.map", ""},
        {"", ""},
    };
    for (const auto& [map, file] : cases) {
        EXPECT_EQ(savedGamePath(map), file) << map;
    }
}

// Maps whose file names take all 252 to 255 bytes a name may have still have their games saved,
// found and listed, each in a file of its own, however late two such names differ.
TEST_F(SavedGameTest, AMapOfTheLongestNameHasItsGameSaved) {
    for (const size_t length : {248, 251}) {
        std::vector<std::string> maps;
        for (const char last : {'a', 'b'}) {
            const std::string map = "maps/" + std::string(length - 1, 'x') + last + ".map";
            test::writeFile(map, std::string(MAP_FILE_BYTES, '\1'));
            choosePlayedMap(map);
            gameState = GameState{};
            gameState.level = last == 'a' ? 12 : 13;
            noteGameArrival();
            ASSERT_TRUE(saveGame()) << length;
            EXPECT_LE(std::filesystem::path(savedGamePath(map)).filename().string().size(), 255u);
            maps.push_back(map);
        }
        EXPECT_NE(savedGamePath(maps[0]), savedGamePath(maps[1]));
        for (size_t k = 0; k < maps.size(); ++k) {
            SavedGame found{};
            EXPECT_EQ(findSavedGame(maps[k], arrival.mapChecksum, found), SavedGameFound::READY);
            EXPECT_EQ(found.level, 12 + static_cast<int>(k)) << length;
        }
        readSavedGames();
        EXPECT_EQ(savedGames.games.size(), 2u) << length;
        std::filesystem::remove_all("saves");
    }
}

// Saving writes the figures on arrival beside the map's name and sum, making saves/ when it is
// missing; finding tells a ready game from one of a changed map and from a broken file, and
// leaves every file as it was.
TEST_F(SavedGameTest, ASavedGameIsFoundForItsMapOnly) {
    test::writeFile("maps/tutorial.map", std::string(MAP_FILE_BYTES, '\1') + "tail not read");
    EXPECT_FALSE(saveGame());  // no map chosen
    choosePlayedMap("maps/tutorial.map");
    EXPECT_EQ(arrival.mapChecksum,
              mapChecksum(std::vector<uint8_t>(static_cast<size_t>(MAP_FILE_BYTES), 1)));
    gameState = GameState{};
    gameState.level = 37;
    gameState.score = 3400;
    gameState.whips = 3;
    noteGameArrival();
    gameState.score = 3500;  // later on the level: not saved
    ASSERT_TRUE(saveGame());
    SavedGame expected = {"maps/tutorial.map", arrival.mapChecksum, 37, 3400, 3};
    EXPECT_EQ(test::readFile("saves/tutorial.map.sav"), savedGameText(expected));

    SavedGame found{};
    EXPECT_EQ(findSavedGame("maps/tutorial.map", arrival.mapChecksum, found),
              SavedGameFound::READY);
    EXPECT_EQ(found.level, 37);
    EXPECT_EQ(found.score, 3400);
    EXPECT_EQ(found.whips, 3);
    EXPECT_EQ(findSavedGame("maps/tutorial.map", arrival.mapChecksum + 1, found),
              SavedGameFound::MAP_CHANGED);
    EXPECT_EQ(findSavedGame("maps/arena.map", arrival.mapChecksum, found), SavedGameFound::NONE);
    EXPECT_EQ(findSavedGame("data/default.map", arrival.mapChecksum, found), SavedGameFound::NONE);

    // A file moved to another map's name is broken, and so is a huge one, a folder in its place
    // and a link that leads round in a loop: each is reported, none passed over as no save.
    std::filesystem::copy_file("saves/tutorial.map.sav", "saves/default.sav");
    EXPECT_EQ(findSavedGame("data/default.map", arrival.mapChecksum, found),
              SavedGameFound::BROKEN);
    std::filesystem::create_directory("saves/arena.map.sav");
    EXPECT_EQ(findSavedGame("maps/arena.map", 0, found), SavedGameFound::BROKEN);
    std::filesystem::create_symlink("loop.map.sav", "saves/loop.map.sav");
    EXPECT_EQ(findSavedGame("maps/loop.map", 0, found), SavedGameFound::BROKEN);
    test::writeFile("saves/big.map.sav", tutorialText() + std::string(SAVED_GAME_FILE_LIMIT, '\n'));
    EXPECT_EQ(findSavedGame("maps/big.map", 0, found), SavedGameFound::BROKEN);
    EXPECT_TRUE(test::fileExists("saves/default.sav"));

    // The title screen's list takes the readable files in their own places only.
    readSavedGames();
    ASSERT_EQ(savedGames.games.size(), 1u);
    EXPECT_EQ(savedGames.games[0].mapPath, "maps/tutorial.map");

    EXPECT_TRUE(removeSavedGame("maps/tutorial.map"));
    EXPECT_FALSE(test::fileExists("saves/tutorial.map.sav"));
    EXPECT_TRUE(removeSavedGame("maps/tutorial.map"));  // gone already
}

// The sum is FNV-1a's, fixed for good: a save made by an older build of the game is still ready
// for its map. It tells the order of the bytes, so two cells swapped are a changed map.
TEST_F(SavedGameTest, TheMapsSumIsFixedAndTellsTwoCellsSwapped) {
    struct Case {
        std::string bytes;
        uint64_t sum;
    };
    const Case cases[] = {
        {"", 0xcbf29ce484222325u},
        {"a", 0xaf63dc4c8601ec8cu},
        {"foobar", 0x85944171f73967e8u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapChecksum(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())), c.sum)
            << c.bytes;
    }

    std::string map(MAP_FILE_BYTES, '\0');
    for (size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<char>(i % 251);
    }
    test::writeFile("maps/cave.map", map);
    choosePlayedMap("maps/cave.map");
    EXPECT_EQ(arrival.mapChecksum, 0xa7c30413e8864a7du);
    gameState.level = 12;
    noteGameArrival();
    ASSERT_TRUE(saveGame());
    std::swap(map[static_cast<size_t>(mapTileOffset(3, 4, 1))],
              map[static_cast<size_t>(mapTileOffset(3, 5, 1))]);
    test::writeFile("maps/cave.map", map);
    choosePlayedMap("maps/cave.map");
    SavedGame found{};
    EXPECT_EQ(findSavedGame("maps/cave.map", arrival.mapChecksum, found),
              SavedGameFound::MAP_CHANGED);
    EXPECT_EQ(found.level, 12);
}

// A save never replaces a game of its map on a higher level: it takes the first of the map's
// next save names that holds none, up to the ninth; the first name is offered and taken up first.
TEST_F(SavedGameTest, ASaveNeverReplacesABetterGameOfItsMap) {
    test::writeFile("maps/cave.map", std::string(MAP_FILE_BYTES, '\1'));
    choosePlayedMap("maps/cave.map");
    struct Case {
        int level;
        const char* file;  // where it goes, after the cases above it
    };
    const Case cases[] = {
        {37, "saves/cave.map.sav"},   // the first
        {1, "saves/cave.map-2.sav"},  // beside the better game
        {5, "saves/cave.map-2.sav"},  // over the level-1 game
        {37, "saves/cave.map.sav"},   // the same level replaces
        {2, "saves/cave.map-3.sav"},  // below both
    };
    for (const Case& c : cases) {
        noteArrival(static_cast<uint8_t>(c.level), 100, 3);
        ASSERT_TRUE(saveGame()) << c.level;
        SavedGame kept{};
        ASSERT_TRUE(parseSavedGame(test::readFile(c.file), kept)) << c.level;
        EXPECT_EQ(kept.level, c.level);
    }
    readSavedGames();
    EXPECT_EQ(savedGames.games.size(), 3u);
    for (const int level : {37, 5, 2}) {
        SavedGame found{};
        EXPECT_EQ(findSavedGame("maps/cave.map", arrival.mapChecksum, found),
                  SavedGameFound::READY);
        EXPECT_EQ(found.level, level);
        EXPECT_TRUE(removeSavedGame("maps/cave.map"));
    }
    EXPECT_FALSE(std::filesystem::exists("saves/cave.map-3.sav"));

    // A game of the map as it was before a change is no better; with nine better games the save
    // fails and replaces none.
    noteArrival(37, 0, 3);
    arrival.mapChecksum += 1;
    ASSERT_TRUE(saveGame());
    choosePlayedMap("maps/cave.map");
    noteArrival(1, 0, 3);
    ASSERT_TRUE(saveGame());
    SavedGame found{};
    EXPECT_EQ(findSavedGame("maps/cave.map", arrival.mapChecksum, found), SavedGameFound::READY);
    EXPECT_EQ(found.level, 1);
    for (int number = 1; number <= SAVE_NAMES; ++number) {
        noteArrival(50, 0, 3);
        test::writeFile(savedGamePath("maps/cave.map", number), savedGameText(arrival));
    }
    noteArrival(49, 0, 3);
    EXPECT_FALSE(saveGame());
    EXPECT_EQ(findSavedGame("maps/cave.map", arrival.mapChecksum, found), SavedGameFound::READY);
    EXPECT_EQ(found.level, 50);
    EXPECT_EQ(savedGamePath("maps/cave.map", SAVE_NAMES + 1), "");
    EXPECT_EQ(savedGamePath("data/default.map", 2), "saves/default-2.sav");
}

TEST_F(SavedGameTest, ASaveThatCannotBeWrittenSaysSo) {
    test::writeFile("maps/x.map", "");
    choosePlayedMap("maps/x.map");
    gameState.level = 5;
    noteGameArrival();
    test::writeFile("saves", "a file where the folder should be");
    EXPECT_FALSE(saveGame());
    std::filesystem::remove("saves");
    gameState.level = FINAL_LEVEL;  // no level to take up again
    noteGameArrival();
    EXPECT_FALSE(saveGame());
    EXPECT_FALSE(test::fileExists("saves/x.map.sav"));
}

}  // namespace
}  // namespace glyphcave
