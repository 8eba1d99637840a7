// game_folder_fixture.h -- a fresh game per test in a folder of its own that the game's
// relative paths (data/, maps/, saves/) land in
#pragma once

#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave::test {

struct GameFolderTest : ShellTest {
    WorkFolder work;
    void SetUp() override {
        ShellTest::SetUp();
        work.enter();
    }
    void TearDown() override { work.leave(); }
};

}  // namespace glyphcave::test
