// --verify: one line on the standard output and status 0 for a replay that plays to its end, one
// line starting "glyphcave: " on the standard error and status 1 for any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/replay_commands.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"
#include "support/map_fixture.h"
#include "support/play_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

struct VerifyCommandTest : test::PlayTest {
    test::WorkFolder work;
    std::vector<uint8_t> cave;
    Replay replay;

    void SetUp() override {
        PlayTest::SetUp();
        work.enter();
        const std::string text = test::openCaveMap(15, 15);
        cave.assign(text.begin(), text.end());
        test::writeFile("data/default.map", text);
        std::vector<InputEvent> keys;
        for (uint64_t at = 500; at < 6000; at += 300) {
            keys.push_back({at, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_SPACE});
            keys.push_back({at + 50, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_SPACE});
        }
        replay = recordScriptedGame(cave, "data/default.map", keys, 99, "ANN");
        write("game.replay", replay);
    }
    void TearDown() override { work.leave(); }

    static void write(const std::string& path, const Replay& r) {
        const std::vector<uint8_t> bytes = replayBytes(r);
        test::writeFile(path, std::string(bytes.begin(), bytes.end()));
    }
    struct Run {
        int status;
        std::string out, err;
    };
    static Run verify(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), {"glyphcave", "--verify"});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = runVerifyCommand(static_cast<int>(arguments.size()), arguments.data());
        Run run{status, testing::internal::GetCapturedStdout(), ""};
        run.err = testing::internal::GetCapturedStderr();
        return run;
    }
};

TEST_F(VerifyCommandTest, AReplayThatPlaysToItsEndPrintsItsEnd) {
    const std::string end = "level=1 score=" + std::to_string(replay.endScore) + " finished=0\n";
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"game.replay"},
          {"game.replay", "--map", "data/default.map"},
          {"--map", "data/default.map", "game.replay"}}) {
        const Run run = verify(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, end);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(VerifyCommandTest, AnyOtherReplayGivesOneLineAndStatusOne) {
    Replay forged = replay;
    forged.endScore += 1;
    write("forged.replay", forged);
    test::writeFile("maps/other.map", test::openCaveMap(10, 10));
    test::writeFile("broken.replay", "GCREPLAY");
    Replay elsewhere = replay;
    elsewhere.mapPath = "maps/gone.map";
    write("elsewhere.replay", elsewhere);
    struct Case {
        std::vector<const char*> arguments;
        std::string start;
    };
    const std::vector<Case> cases = {
        {{"forged.replay"}, "glyphcave: the replay falls out of step: it ends with level=1"},
        {{"game.replay", "--map", "maps/other.map"},
         "glyphcave: the map is not the one the replay was played on"},
        {{"elsewhere.replay"}, "glyphcave: cannot read the replay's map maps/gone.map"},
        {{"broken.replay"}, "glyphcave: broken.replay: the replay ends too early"},
        {{"none.replay"}, "glyphcave: cannot read none.replay"},
        {{}, "glyphcave: usage: glyphcave --verify FILE [--map MAPFILE]"},
        {{"game.replay", "--map"}, "glyphcave: usage:"},
    };
    for (const Case& c : cases) {
        const Run run = verify(c.arguments);
        EXPECT_EQ(run.status, 1) << c.start;
        EXPECT_EQ(run.out, "") << c.start;
        EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

}  // namespace
}  // namespace glyphcave
