// game_folder_fixture.h -- a fresh shell, play state and score board per test, in a folder of
// its own that the game's relative paths (data/, maps/, saves/) land in
#pragma once

#include "records/score_board.h"
#include "support/level_builder.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave::test {

struct GameFolderTest : ShellTest {
    WorkFolder work;
    void SetUp() override {
        ShellTest::SetUp();
        resetScoreBoardForTest();
        resetPlayState();
        work.enter();
    }
    void TearDown() override { work.leave(); }
};

}  // namespace glyphcave::test
