// The replays the game keeps: the last game's, each board entry's beside the board, a saved game's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/replay_file.h"
#include "records/replay_keeping.h"
#include "records/score_board.h"
#include "support/game_folder_fixture.h"

namespace glyphcave {
namespace {

struct ReplayKeepingTest : test::GameFolderTest {
    // As endRecordedPart leaves a game that is over, scoring `score`.
    static void endGame(int32_t score) {
        Replay& r = gameRecording.replay;
        r = Replay{};
        r.rulesVersion = RULES_VERSION;
        r.mapPath = "data/default.map";
        r.segments.emplace_back();
        r.segments.back().startLevel = 1;
        r.ending = ReplayEnding::OVER;
        r.endLevel = 3;
        r.endScore = score;
        gameRecording.recording = false;
    }
    // The name in the replay file at `path`, or "<none>".
    static std::string nameIn(const std::string& path) {
        Replay read;
        std::string error;
        return readReplayFile(path, read, error) ? read.name : "<none>";
    }
    static void finish(int32_t score, const std::string& name) {
        endGame(score);
        keepEndedReplay(name);
        recordResult(score, name, 3);
    }
};

TEST_F(ReplayKeepingTest, TheLastGameAndEachBoardEntryKeepTheirReplay) {
    finish(500, "FIVE");
    EXPECT_EQ(nameIn(LAST_REPLAY_PATH), "FIVE");
    finish(900, "NINE");
    finish(700, "SEVEN");
    EXPECT_EQ(nameIn("data/score-1.replay"), "NINE");
    EXPECT_EQ(nameIn("data/score-2.replay"), "SEVEN");
    EXPECT_EQ(nameIn("data/score-3.replay"), "FIVE");

    finish(100, "ONE");  // not on the board: only the last game
    EXPECT_EQ(nameIn(LAST_REPLAY_PATH), "ONE");
    finish(800, "EIGHT");  // between: the lower entries move down, the lowest drops out
    EXPECT_EQ(nameIn("data/score-1.replay"), "NINE");
    EXPECT_EQ(nameIn("data/score-2.replay"), "EIGHT");
    EXPECT_EQ(nameIn("data/score-3.replay"), "SEVEN");
    EXPECT_EQ(scoreBoard.entries[1].name, "EIGHT");

    // A result without a replay (from before replays) leaves its place without one.
    recordResult(1000, "OLD", 2);
    EXPECT_EQ(nameIn("data/score-1.replay"), "<none>");
    EXPECT_EQ(nameIn("data/score-2.replay"), "NINE");
    EXPECT_EQ(nameIn("data/score-3.replay"), "EIGHT");
}

TEST_F(ReplayKeepingTest, ASavedGamesReplayIsTakenUpOnceAndOnlyForItsOwnPlace) {
    endGame(0);
    Replay& r = gameRecording.replay;
    r.mapPath = "maps/cave.map";
    r.ending = ReplayEnding::SAVED;
    r.endLevel = 4;
    r.endScore = 300;
    ASSERT_TRUE(keepSavedReplay());
    EXPECT_TRUE(test::fileExists("saves/cave.map.replay"));
    EXPECT_EQ(savedReplayPath("data/default.map"), "saves/default.replay");

    takeUpSavedReplay("maps/cave.map");
    EXPECT_TRUE(gameRecording.hasTakenUp);
    EXPECT_FALSE(test::fileExists("saves/cave.map.replay"));
    EXPECT_EQ(gameRecording.takenUp.endScore, 300);
    takeUpSavedReplay("maps/cave.map");
    EXPECT_FALSE(gameRecording.hasTakenUp);
}

}  // namespace
}  // namespace glyphcave
