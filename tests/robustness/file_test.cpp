#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "levels/level_store.h"
#include "levels/map_selection.h"
#include "play/game_flow.h"
#include "play/game_state.h"
#include "records/field_reader.h"
#include "records/score_board.h"
#include "shell/file_faults.h"
#include "shell/title_menu.h"
#include "support/game_folder_fixture.h"
#include "support/map_fixture.h"
#include "support/not_under_node.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::fileExists;
using test::listFiles;
using test::readFile;
using test::writeFile;

struct FileTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        headless::setDeadline(600);
    }
    void TearDown() override { work.leave(); }

    static bool pictureIs(char glyph) {
        for (const auto& row : titleArt.glyphs) {
            for (uint8_t cell : row) {
                if (cell != static_cast<uint8_t>(glyph)) {
                    return false;
                }
            }
        }
        return true;
    }
    static void loadTitle(char glyph) {
        writeFile("title.asc", std::string(ART_BYTES, glyph));
        loadArt("title.asc");
        ASSERT_TRUE(pictureIs(glyph));
    }
    static void setStarts(uint8_t value) {
        std::memset(levelStore.playerCol, value, LEVEL_COUNT);
        std::memset(levelStore.playerRow, value, LEVEL_COUNT);
    }
    static bool tilesAreZero() {
        for (uint8_t tile : levelStore.tiles) {
            if (tile != 0) {
                return false;
            }
        }
        return true;
    }
    // Ends a game the way the player does: the name typed with Enter, then Enter let go.
    static void typeName(const std::string& name) { headless::queueTypedText(name, 1, 0.002); }
    static void endGame(int32_t score, uint8_t level) {
        gameState.score = score;
        gameState.level = level;
        setPages(1, 0);
        finishGame();
    }
};

// Each kind of path that is no readable regular file: none may hang, none may be created.
struct Unreadable {
    const char* what;
    void (*make)(const char* path);
};
const Unreadable UNREADABLE[] = {
    {"a folder", [](const char* path) { std::filesystem::create_directories(path); }},
    {"a named pipe", [](const char* path) { ASSERT_EQ(mkfifo(path, 0644), 0); }},
    {"an endless device",
     [](const char* path) { std::filesystem::create_symlink("/dev/zero", path); }},
};

TEST_F(FileTest, NoDataOrMapsFolder) {
    std::filesystem::remove_all("data");
    std::filesystem::remove_all("maps");
    loadTitle('T');
    loadArt(TITLE_PICTURE_PATH);
    EXPECT_TRUE(pictureIs('T'));
    readScoreBoard();
    EXPECT_EQ(scoreBoard.entries[0].level, 0);
    setStarts(9);
    loadMap(DEFAULT_MAP_PATH);
    EXPECT_TRUE(tilesAreZero());
    EXPECT_EQ(levelStore.playerRow[1], 9) << "the starts of the last game stay";
    loadMap("maps/cave.map");
    EXPECT_TRUE(tilesAreZero());

    // A whole end of game: no picture, no board file, and still the result is kept.
    typeName("ANN\r");
    endGame(612, 7);
    EXPECT_EQ(scoreBoard.entries[0].name, "ANN");
    EXPECT_EQ(scoreBoard.entries[0].score, 612);
    EXPECT_EQ(listFiles(), "title.asc\n") << "no folder or file is made";
}

TEST_F(FileTest, FoldersPipesAndDevicesWhereAPictureOrAMapIsExpected) {
    NOT_UNDER_NODE("named pipes");
    for (const Unreadable& kind : UNREADABLE) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove_all("data");
        std::filesystem::create_directory("data");
        kind.make("data/KM.asc");
        kind.make("data/default.map");
        loadTitle('T');
        loadArt("data/KM.asc");
        EXPECT_TRUE(pictureIs('T'));
        levelStore.tiles[100] = 7;
        setStarts(9);
        loadMap("data/default.map");
        EXPECT_TRUE(tilesAreZero());
        EXPECT_EQ(levelStore.playerCol[5], 9);
    }
    // A writer that holds the pipe open and never ends it must not stall a load either.
    std::filesystem::remove_all("data");
    std::filesystem::create_directory("data");
    ASSERT_EQ(mkfifo("data/DIED.asc", 0644), 0);
    int writer = open("data/DIED.asc", O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "XXXX", 4), 4);
    loadArt("data/DIED.asc");
    close(writer);
    EXPECT_TRUE(pictureIs('T'));
}

// A file of gigabytes, mostly a hole: a reader that took more than its own bytes would take
// minutes and the memory of the machine.
TEST_F(FileTest, HugeFilesAreReadOnlyAsFarAsTheirFormatReaches) {
    NOT_UNDER_NODE("a file of 4 GB, past what a 32-bit build reads");
    std::string map = test::openCaveMap(15, 15);
    writeFile("maps/huge.map", map + std::string(1 << 20, 'x'));
    ASSERT_EQ(truncate("maps/huge.map", 4LL << 30), 0);
    loadMap("maps/huge.map");
    EXPECT_EQ(std::memcmp(levelStore.tiles, map.data() + TILES_OFFSET, CUBE_BYTES), 0);
    EXPECT_EQ(levelStore.playerRow[90], 15);

    writeFile("data/KM.asc", std::string(ART_BYTES, 'a') + std::string(1 << 20, 'b'));
    ASSERT_EQ(truncate("data/KM.asc", 4LL << 30), 0);
    loadArt("data/KM.asc");
    EXPECT_TRUE(pictureIs('a'));

    writeFile(SCORE_BOARD_PATH, "612,\"ANN\",0,7\r\n" + std::string(1 << 20, ' '));
    ASSERT_EQ(truncate(SCORE_BOARD_PATH, 4LL << 30), 0);
    readScoreBoard();
    EXPECT_EQ(scoreBoard.entries[0].name, "ANN");
}

TEST_F(FileTest, AScoreFileWithA100000CharacterName) {
    writeFile(SCORE_BOARD_PATH,
              "7,\"" + std::string(100000, 'N') + "\",0,5\r\n8,\"M\",1,91\r\n-3,\"Q\",0,2\r\n");
    readScoreBoard();
    EXPECT_EQ(scoreBoard.entries[0].name, std::string(TEXT_FIELD_LIMIT, 'N'));
    EXPECT_EQ(scoreBoard.entries[0].level, 5) << "the fields after the long one stay in step";
    EXPECT_EQ(scoreBoard.entries[1].name, "M");
    EXPECT_EQ(scoreBoard.entries[1].finished, 1);
    EXPECT_EQ(scoreBoard.entries[2].score, -3);
    EXPECT_EQ(scoreBoard.entries[2].level, 2);
}

TEST_F(FileTest, ANameTypedWith10000Characters) {
    std::string name;
    for (int i = 0; i < 10000; ++i) {
        name += static_cast<char>('A' + i % 26);
    }
    typeName(name + "\r");
    endGame(900, 12);
    EXPECT_GE(textScreen.cursorRow, 1);
    EXPECT_LE(textScreen.cursorRow, SCREEN_ROWS);
    const std::string kept = name.substr(0, TEXT_FIELD_LIMIT);
    EXPECT_EQ(scoreBoard.entries[0].name, kept);
    EXPECT_EQ(readFile(SCORE_BOARD_PATH),
              "900,\"" + kept + "\",0,12\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n");
    resetScoreBoardForTest();
    readScoreBoard();
    EXPECT_EQ(scoreBoard.entries[0].name, kept);
}

// Root writes into any folder; a child that is nobody meets the read-only data folder as a
// player does, and ends a game in it: 612 points for ANN on level 7. The working folder (the
// player's folder) is writable for nobody when asked. Returns the child's exit status: 0 when
// the board in memory kept the result, 1 when not, 2 when it could not become nobody.
int endGameAsNobodyInAReadOnlyDataFolder(const std::filesystem::path& folder,
                                         bool playersFolderWritable = false) {
    std::filesystem::permissions(folder, playersFolderWritable
                                             ? std::filesystem::perms::all
                                             : std::filesystem::perms::all &
                                                   ~std::filesystem::perms::others_write &
                                                   ~std::filesystem::perms::group_write);
    std::filesystem::permissions(
        "data", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        readScoreBoard();
        headless::queueTypedText("ANN\r", 1, 0.002);
        gameState.score = 612;
        gameState.level = 7;
        setPages(1, 0);
        finishGame();
        bool kept = scoreBoard.entries[0].name == "ANN" && scoreBoard.entries[1].name == "BOB";
        _exit(kept ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A board the player may not write stays as it was, and the game goes on with the board kept in
// memory.
TEST_F(FileTest, AReadOnlyDataFolderKeepsTheOldBoardAndTheGameGoesOn) {
    NOT_UNDER_NODE("a child process that becomes another user");
    const std::string oldBoard = "500,\"BOB\",0,3\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n";
    writeFile(SCORE_BOARD_PATH, oldBoard);
    std::filesystem::permissions(SCORE_BOARD_PATH, std::filesystem::perms(0644));
    EXPECT_EQ(endGameAsNobodyInAReadOnlyDataFolder(work.folder), 0)
        << "1: the board lost the result; 2: could not become nobody";
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), oldBoard);
    EXPECT_EQ(listFiles(), "data\ndata/score.brd\nmaps\n") << "no temporary file is left";
}

// A board the player may write is written in place when the folder takes no temporary file,
// once a copy of its old bytes is kept in the player's folder; the copy goes when the new board
// is down.
TEST_F(FileTest, AWritableBoardInAReadOnlyDataFolderIsWrittenInPlace) {
    NOT_UNDER_NODE("a child process that becomes another user");
    writeFile(SCORE_BOARD_PATH,
              "500,\"BOB\",0,3\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n" + std::string(100, ' '));
    std::filesystem::permissions(SCORE_BOARD_PATH, std::filesystem::perms(0666));
    EXPECT_EQ(endGameAsNobodyInAReadOnlyDataFolder(work.folder, true), 0)
        << "1: the board lost the result; 2: could not become nobody";
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), "612,\"ANN\",0,7\r\n500,\"BOB\",0,3\r\n0,\"\",0,0\r\n");
    EXPECT_EQ(listFiles(), "data\ndata/score.brd\nmaps\n");
}

// With nowhere to keep a copy of the old board, it is not written over at all: an error halfway
// through a write in place would leave neither board.
TEST_F(FileTest, AWritableBoardWithNowhereToKeepACopyStaysAsItWas) {
    NOT_UNDER_NODE("a child process that becomes another user");
    const std::string oldBoard = "500,\"BOB\",0,3\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n";
    writeFile(SCORE_BOARD_PATH, oldBoard);
    std::filesystem::permissions(SCORE_BOARD_PATH, std::filesystem::perms(0666));
    EXPECT_EQ(endGameAsNobodyInAReadOnlyDataFolder(work.folder), 0)
        << "1: the board lost the result; 2: could not become nobody";
    EXPECT_EQ(readFile(SCORE_BOARD_PATH), oldBoard);
    EXPECT_EQ(listFiles(), "data\ndata/score.brd\nmaps\n");
}

// The board is rewritten again and again by a separate process, killed at random moments: the
// file on disk is always one whole board, never a mix, a truncation or nothing.
TEST_F(FileTest, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewBoard) {
    NOT_UNDER_NODE("a child process to kill");
    auto boardBytes = [](int32_t score, const std::string& name) {
        resetScoreBoardForTest();
        rankResult(score, name, 91);
        rankResult(score - 1, "ANN", 7);
        writeScoreBoard();
        return readFile(SCORE_BOARD_PATH);
    };
    const std::string newBoard = boardBytes(9100, std::string(3000, 'N'));
    const std::string oldBoard = boardBytes(500, "BOB");
    ASSERT_NE(oldBoard.size(), newBoard.size());
    std::mt19937 random(6);
    int interrupted = 0;
    for (int round = 0; round < 60; ++round) {
        std::fflush(nullptr);
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int i = 0;; ++i) {
                boardBytes(i % 2 ? 500 : 9100, i % 2 ? "BOB" : std::string(3000, 'N'));
            }
        }
        usleep(random() % 4000);
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        std::string onDisk = readFile(SCORE_BOARD_PATH);
        ASSERT_TRUE(onDisk == oldBoard || onDisk == newBoard)
            << "round " << round << ": " << onDisk.size() << " bytes on disk";
        // A writer killed inside a write leaves its temporary file behind.
        for (const auto& entry : std::filesystem::directory_iterator("data")) {
            if (entry.path().filename() != "score.brd") {
                ++interrupted;
                std::filesystem::remove(entry.path());
            }
        }
    }
    std::printf("%d of 60 kills landed inside a write\n", interrupted);
    EXPECT_GT(interrupted, 0);
}

// The same kills when the board is written over in place, as in a data folder that takes no new
// file: the board on disk is one whole board, or a copy of the board it held is kept beside it.
TEST_F(FileTest, AWriteInPlaceKilledAtAnyMomentLeavesABoardOrACopyOfIt) {
    NOT_UNDER_NODE("a child process to kill");
    auto boardBytes = [](int32_t score, const std::string& name) {
        resetScoreBoardForTest();
        rankResult(score, name, 91);
        clearFileFaults();
        armFileFault(FileCall::CREATE, 1, FaultKind::FAIL, EACCES);  // the folder refuses
        writeScoreBoard();
        return readFile(SCORE_BOARD_PATH);
    };
    writeFile(SCORE_BOARD_PATH, "");  // a file to write over
    const std::string newBoard = boardBytes(9100, std::string(30000, 'N'));
    const std::string oldBoard = boardBytes(500, "BOB");
    ASSERT_NE(newBoard.size(), 0u);
    auto isBoard = [&](const std::string& bytes) { return bytes == oldBoard || bytes == newBoard; };
    std::mt19937 random(7);
    int copiesLeft = 0;
    for (int round = 0; round < 40; ++round) {
        std::fflush(nullptr);
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int i = 0;; ++i) {
                boardBytes(i % 2 ? 500 : 9100, i % 2 ? "BOB" : std::string(30000, 'N'));
            }
        }
        usleep(random() % 4000);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        bool copied = false;
        for (const auto& entry : std::filesystem::directory_iterator("data")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("score.brd.bak")) {
                copied = copied || isBoard(readFile(entry.path().string()));
                ++copiesLeft;
            }
        }
        const std::string onDisk = readFile(SCORE_BOARD_PATH);
        ASSERT_TRUE(isBoard(onDisk) || copied)
            << "round " << round << ": " << onDisk.size() << " bytes on disk, no copy";
        std::filesystem::remove_all("data");
        std::filesystem::create_directory("data");
        writeFile(SCORE_BOARD_PATH, oldBoard);
    }
    clearFileFaults();
    std::printf("%d of 40 kills left a copy of the old board\n", copiesLeft);
}

}  // namespace
}  // namespace glyphcave
