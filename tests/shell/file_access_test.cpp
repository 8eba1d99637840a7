#include "shell/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/work_folder.h"

namespace glyphcave {
namespace {

using test::listFiles;
using test::readFile;
using test::writeFile;

namespace fs = std::filesystem;

struct FileAccessTest : ::testing::Test {
    test::WorkFolder work;
    void SetUp() override { work.enter(); }
    void TearDown() override { work.leave(); }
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

TEST_F(FileAccessTest, WhatIsNoRegularFileIsNotReplaced) {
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

}  // namespace
}  // namespace glyphcave
