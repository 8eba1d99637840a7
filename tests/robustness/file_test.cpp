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

#include "scratch_folder.h"
#include "shell/file_access.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

using test::readWholeFile;
using test::writeWholeFile;

struct FileTest : test::ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        test::enterScratchFolder();
    }
    void TearDown() override { test::leaveScratchFolder(); }

    // A picture of 3600 glyphs none of which the text rules change, `first` in every cell.
    static std::string picture(char first) { return std::string(ART_BYTES, first); }
    void loadTitle(char glyph) {
        std::filesystem::create_directories("pictures");
        writeWholeFile("pictures/title.asc", picture(glyph));
        loadArt("pictures/title.asc");
        ASSERT_EQ(titleArt.glyphs[0][0], glyph);
    }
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
};

TEST_F(FileTest, PicturesThatCannotBeReadKeepTheLastPictureAndCreateNothing) {
    loadTitle('T');
    loadArt("data/KM.asc");
    EXPECT_TRUE(pictureIs('T')) << "no data folder";
    EXPECT_FALSE(std::filesystem::exists("data"));

    std::filesystem::create_directories("data/WON.asc");
    loadArt("data/WON.asc");
    EXPECT_TRUE(pictureIs('T')) << "a folder";

    ASSERT_EQ(mkfifo("data/DIED.asc", 0644), 0);
    loadArt("data/DIED.asc");
    EXPECT_TRUE(pictureIs('T')) << "a named pipe nobody writes";
    // A writer that holds the pipe open and never ends it must not stall the load either.
    int writer = open("data/DIED.asc", O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "XXXX", 4), 4);
    loadArt("data/DIED.asc");
    close(writer);
    EXPECT_TRUE(pictureIs('T')) << "a named pipe held open";

    std::filesystem::create_symlink("/dev/zero", "data/KM.asc");
    loadArt("data/KM.asc");
    EXPECT_TRUE(pictureIs('T')) << "an endless device";
}

TEST_F(FileTest, APictureOfManyMegabytesGivesItsFirst3600Bytes) {
    std::filesystem::create_directories("data");
    std::string big = picture('a') + std::string(16 << 20, 'b');
    writeWholeFile("data/KM.asc", big);
    loadArt("data/KM.asc");
    EXPECT_TRUE(pictureIs('a'));
}

// The writer is killed at random moments while it rewrites the file again and again: the file
// on disk is always one whole version, never a mix, a truncation or nothing.
TEST_F(FileTest, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    std::filesystem::create_directories("data");
    const std::string oldBoard = "500,\"ANN\",0,7\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n";
    const std::string newBoard =
        "9100,\"" + std::string(3000, 'N') + "\",1,91\r\n500,\"ANN\",0,7\r\n0,\"\",0,0\r\n";
    ASSERT_TRUE(writeFileAtomically("data/score.brd", oldBoard));
    std::mt19937 random(6);
    for (int round = 0; round < 60; ++round) {
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int i = 0;; ++i) {
                writeFileAtomically("data/score.brd", i % 2 ? oldBoard : newBoard);
            }
        }
        usleep(random() % 4000);
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        std::string onDisk = readWholeFile("data/score.brd");
        ASSERT_TRUE(onDisk == oldBoard || onDisk == newBoard)
            << "round " << round << ": " << onDisk.size() << " bytes on disk";
    }
    // Each kill inside a write leaves that writer's temporary file behind; some must have.
    int interrupted = 0;
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        interrupted += entry.path().filename() != "score.brd";
    }
    EXPECT_GT(interrupted, 0);
    std::printf("%d of 60 kills landed inside a write\n", interrupted);
}

}  // namespace
}  // namespace glyphcave
