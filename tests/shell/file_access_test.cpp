#include "shell/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/file_faults.h"

#include "support/not_under_node.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::listFiles;
using test::readFile;
using test::writeFile;

namespace fs = std::filesystem;

struct FileAccessTest : ::testing::Test {
    test::WorkFolder work;
    void SetUp() override {
        clearFileFaults();
        work.enter();
    }
    void TearDown() override {
        clearFileFaults();
        work.leave();
    }
};

// A write through a symbolic link replaces the file the link names, however many links lead to
// it, and creates it when it is missing; the links stay links and nothing is left beside them.
TEST_F(FileAccessTest, AWriteGoesThroughSymbolicLinks) {
    struct Case {
        const char* what;
        void (*make)();
    };
    const Case cases[] = {
        {"a link into another folder",
         [] { fs::create_symlink("../real/board", "data/score.brd"); }},
        {"a link to a link",
         [] {
             fs::create_symlink("../real/board", "data/middle");
             fs::create_symlink("middle", "data/score.brd");
         }},
        {"an absolute link",
         [] { fs::create_symlink(fs::absolute("real/board"), "data/score.brd"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("data");
        fs::remove_all("real");
        fs::create_directory("data");
        fs::create_directory("real");
        c.make();
        const std::string before = listFiles();
        for (bool existing : {false, true}) {
            ASSERT_TRUE(writeFileAtomically("data/score.brd", existing ? "second" : "first"));
            EXPECT_TRUE(fs::is_symlink("data/score.brd"));
            EXPECT_EQ(readFile("real/board"), existing ? "second" : "first");
            EXPECT_EQ(listFiles(), before + "real/board\n");
        }
    }
}

TEST_F(FileAccessTest, AReplacedFileKeepsItsPermissions) {
    for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0444), fs::perms(0666)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        writeFile("data/file", "old");
        fs::permissions("data/file", mode);
        ASSERT_TRUE(writeFileAtomically("data/file", "new"));
        EXPECT_EQ(readFile("data/file"), "new");
        EXPECT_EQ(fs::status("data/file").permissions(), mode);
    }
}

// A saved game taken up once, a recovery file after a save: a file written over and then
// removed is gone, and no older copy of it comes back.
TEST_F(FileAccessTest, AFileWrittenOverAndRemovedIsGone) {
    fs::create_directory("saves");
    for (const char* bytes : {"first", "second", "third"}) {
        ASSERT_TRUE(writeFileAtomically("saves/default.sav", bytes));
    }
    EXPECT_EQ(readFile("saves/default.sav"), "third");
    ASSERT_EQ(unlink("saves/default.sav"), 0);
    struct stat info;
    EXPECT_NE(stat("saves/default.sav", &info), 0);
    EXPECT_FALSE(fs::exists("saves/default.sav"));
    EXPECT_TRUE(fs::is_empty("saves"));
}

TEST_F(FileAccessTest, WhatIsNoRegularFileIsNotReplaced) {
    NOT_UNDER_NODE("a named pipe");
    fs::create_directories("data/folder/inside");
    ASSERT_EQ(mkfifo("data/pipe", 0644), 0);
    for (const char* path : {"data/folder", "data/pipe"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(writeFileAtomically(path, "new"));
    }
    EXPECT_TRUE(fs::is_directory("data/folder/inside"));
    EXPECT_TRUE(fs::is_fifo("data/pipe"));
    EXPECT_EQ(listFiles(), "data\ndata/folder\ndata/folder/inside\ndata/pipe\nmaps\n");
}

// A folder that takes no new file (here: the first new file refused, as a read-only folder does
// to anyone but root) makes the write go over the file itself. Whatever fails or is killed on
// the way, the file holds the old bytes or the new, or the result names a kept copy of the old.
TEST_F(FileAccessTest, AWriteInPlaceKeepsTheOldBytesUntilTheNewAreDown) {
    NOT_UNDER_NODE("glibc's words for EIO, \"Input/output error\"");
    const std::string oldBytes(5000, 'o');
    const std::string newBytes(3000, 'n');
    struct Case {
        const char* what;
        FileCall call;
        int nth;
        FaultKind kind;
    };
    const Case cases[] = {
        {"no fault", FileCall::READ, 99, FaultKind::FAIL},
        {"the old bytes cannot be read for the copy", FileCall::READ, 1, FaultKind::FAIL},
        {"the copy cannot be written", FileCall::WRITE, 1, FaultKind::FAIL},
        {"a kill while the copy is written", FileCall::WRITE, 1, FaultKind::KILL},
        {"the copy cannot be named", FileCall::RENAME, 1, FaultKind::FAIL},
        {"the new bytes cannot be written", FileCall::WRITE, 2, FaultKind::FAIL},
        {"a kill while the new bytes are written", FileCall::WRITE, 2, FaultKind::KILL},
        {"the file cannot be cut to length", FileCall::TRUNCATE, 1, FaultKind::FAIL},
        {"a kill before the cut", FileCall::TRUNCATE, 1, FaultKind::KILL},
        {"the file cannot be synced", FileCall::SYNC, 3, FaultKind::FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("data");
        fs::create_directory("data");
        writeFile("data/board", oldBytes);
        clearFileFaults();
        armFileFault(FileCall::CREATE, 1, FaultKind::FAIL, EACCES);
        armFileFault(c.call, c.nth, c.kind);
        const WriteResult result = writeFileAtomically("data/board", newBytes);
        clearFileFaults();
        const std::string onDisk = readFile("data/board");
        if (c.kind == FaultKind::KILL) {
            EXPECT_TRUE(onDisk == oldBytes || onDisk == newBytes ||
                        readFile("data/board.bak") == oldBytes);
        } else if (result.written) {
            EXPECT_EQ(onDisk, newBytes);
            EXPECT_EQ(listFiles(), "data\ndata/board\nmaps\n") << "the copy is gone";
        } else if (result.oldBytesAt.empty()) {
            EXPECT_EQ(onDisk, oldBytes) << result.reason;
        } else {
            EXPECT_EQ(result.oldBytesAt, "data/board.bak");
            EXPECT_EQ(readFile(result.oldBytesAt), oldBytes);
            EXPECT_EQ(result.reason, "Input/output error");
        }
    }
}

// Where the folder of the file takes no copy either, the copy goes to the working directory,
// under a free name; with nowhere for a copy, the file is not touched.
TEST_F(FileAccessTest, TheCopyOfTheOldBytesFindsAPlaceOrTheWriteIsRefused) {
    writeFile("data/board", "old");
    writeFile("board.bak", "an older copy the player keeps");
    armFileFault(FileCall::CREATE, 1, FaultKind::FAIL, EACCES);
    armFileFault(FileCall::CREATE, 2, FaultKind::FAIL, EACCES);
    armFileFault(FileCall::WRITE, 2, FaultKind::FAIL);
    WriteResult result = writeFileAtomically("data/board", "new");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.oldBytesAt, "board.bak2");
    EXPECT_EQ(readFile("board.bak2"), "old");
    EXPECT_EQ(readFile("board.bak"), "an older copy the player keeps");

    clearFileFaults();
    for (int create = 1; create <= 3; ++create) {
        armFileFault(FileCall::CREATE, create, FaultKind::FAIL, EACCES);
    }
    writeFile("data/board", "old");
    result = writeFileAtomically("data/board", "new");
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.oldBytesAt.empty());
    EXPECT_NE(result.reason.find("no copy of the old file could be kept"), std::string::npos);
    EXPECT_EQ(readFile("data/board"), "old");
}

// A file with other hard links is written in place, so every name shows the new bytes; a file
// replaced keeps its owner and group.
TEST_F(FileAccessTest, AWriteKeepsHardLinksAndTheOwner) {
    NOT_UNDER_NODE("hard links and owners");
    writeFile("data/board", "old");
    fs::create_hard_link("data/board", "maps/board");
    ASSERT_TRUE(writeFileAtomically("data/board", "new"));
    EXPECT_EQ(readFile("maps/board"), "new");
    EXPECT_EQ(fs::hard_link_count("data/board"), 2u);
    EXPECT_EQ(listFiles(), "data\ndata/board\nmaps\nmaps/board\n");

    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    writeFile("data/file", "old");
    ASSERT_EQ(chown("data/file", 65534, 65534), 0);
    ASSERT_TRUE(writeFileAtomically("data/file", "new"));
    struct stat info;
    ASSERT_EQ(stat("data/file", &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

// A writer killed mid-write leaves its temporary file, beside the file or, for the copy of a
// write in place, in the working directory; the next write of that file removes it, and those
// of any writer that is gone, but never a live writer's or another file's.
TEST_F(FileAccessTest, TheNextWriteRemovesWhatKilledWritersLeft) {
    NOT_UNDER_NODE("a child process");
    std::fflush(nullptr);
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string live = "data/board.tmp" + std::to_string(getppid());
    const std::string other = "data/other.tmp" + std::to_string(gone);
    writeFile("data/board.tmp" + std::to_string(gone), "left by a kill");
    writeFile(live, "a live writer's");
    writeFile(other, "another file's");
    writeFile("board.tmp" + std::to_string(gone), "a copy of the old bytes, left by a kill");
    writeFile("board.tmp" + std::to_string(getppid()), "a live writer's copy");
    armFileFault(FileCall::RENAME, 1, FaultKind::KILL);
    writeFileAtomically("data/board", "lost");
    clearFileFaults();
    EXPECT_TRUE(test::fileExists("data/board.tmp" + std::to_string(getpid())));
    ASSERT_TRUE(writeFileAtomically("data/board", "new"));
    EXPECT_EQ(listFiles(), "board.tmp" + std::to_string(getppid()) + "\ndata\ndata/board\n" + live +
                               "\n" + other + "\nmaps\n");

    // A name too long for ".tmp" and a number after it still saves, through a shortened
    // temporary name, which the next write finds again: this program's, and a gone writer's.
    const std::string longName = "maps/" + std::string(251, 'x');
    armFileFault(FileCall::WRITE, 1, FaultKind::KILL);
    writeFileAtomically(longName, "lost");
    clearFileFaults();
    const std::string goneMark = ".tmp" + std::to_string(gone);
    writeFile("maps/" + std::string(255 - goneMark.size(), 'x') + goneMark, "left by a kill");
    ASSERT_TRUE(writeFileAtomically(longName, "saved"));
    EXPECT_EQ(readFile(longName), "saved");
    EXPECT_EQ(std::distance(fs::directory_iterator("maps"), fs::directory_iterator()), 1);
}

// A read that fails is an error, never the end of the file: not at the first read, not after
// some bytes came.
TEST_F(FileAccessTest, AReadErrorIsAnErrorWhereverItComes) {
    NOT_UNDER_NODE("glibc's words for EIO, \"Input/output error\"");
    writeFile("data/board", "500,\"BOB\",0,3\r\n");
    for (int nth : {1, 2}) {
        SCOPED_TRACE(nth);
        clearFileFaults();
        armFileFault(FileCall::READ, nth, FaultKind::FAIL);
        const FileRead file = readFileStart("data/board", 100, false);
        EXPECT_FALSE(file.read);
        EXPECT_FALSE(file.missing);
        EXPECT_TRUE(file.bytes.empty());
        EXPECT_EQ(file.reason, "Input/output error");
    }
    clearFileFaults();
    const FileRead file = readFileStart("data/board", 100, false);
    EXPECT_TRUE(file.read);
    EXPECT_EQ(file.length, 15u);
    EXPECT_TRUE(readFileStart("data/none", 100, false).missing);
}

}  // namespace
}  // namespace glyphcave
