// The input point's millisecond clock: where a wait for a due time stops, and a log played back.
#include "shell/play_input.h"

#include <gtest/gtest.h>

#include "shell/clock_random.h"
#include "shell/keyboard.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

TEST(PlayInputTest, AWaitForADueTimeStopsAtTheFirstMillisecondPastIt) {
    struct Case {
        double due;
        uint64_t now;
        uint64_t stop;
    };
    const Case cases[] = {
        {0.5, 0, 501},     {0.5004, 0, 501},
        {0.4999, 0, 500},  {0.1, 0, 101},
        {0.3, 0, 301},     {1.001, 0, 1002},
        {3.2, 3000, 3201}, {static_cast<float>(3600.5), 0, 3600501},
        {0.5, 700, 701},   {0.7, 700, 701},
        {-0.5, 10, 11},  // due already: one on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stopAfter(c.due, c.now), c.stop) << c.due << " at " << c.now;
        EXPECT_GT(static_cast<double>(stopAfter(c.due, c.now)) / 1000, c.due);
    }
}

struct ReplayedInputTest : test::ShellTest {};

// A log plays back its looks at their times, each due time between them one millisecond past
// it, and runs out at the end of its stretch of play, which reads as a close request.
TEST_F(ReplayedInputTest, LooksComeAtTheirTimesAndDueTimesInBetween) {
    InputLog log;
    log.events = {{1200, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_UP},
                  {1200, static_cast<uint8_t>(KeyEventKind::TYPED_KEY), KEY_UP},
                  {1250, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_UP}};
    log.lookSizes = {2, 1};
    startReplaying(log, 1000, 2000, 0, false);
    EXPECT_DOUBLE_EQ(secondsNow(), 1.0);
    pauseIfIdle(1.1);
    EXPECT_EQ(playInput.clockMs, 1101u);
    EXPECT_FALSE(isKeyDown(KEY_UP));
    pauseIfIdle(1.3);  // the look at 1.2 comes before the due time
    EXPECT_EQ(playInput.clockMs, 1200u);
    EXPECT_TRUE(isKeyDown(KEY_UP));
    const std::string arrowEntry = {static_cast<char>(NO_CHARACTER), static_cast<char>(KEY_UP)};
    EXPECT_EQ(readKey(), arrowEntry);
    pauseIfIdle(1.2495);  // keys came since the last wait: no wait
    EXPECT_EQ(playInput.clockMs, 1200u);
    pauseIfIdle(1.2495);  // a due time that stops where a look comes goes first
    EXPECT_EQ(playInput.clockMs, 1250u);
    EXPECT_TRUE(isKeyDown(KEY_UP));
    pauseIfIdle(1.7);
    EXPECT_EQ(playInput.clockMs, 1250u);
    EXPECT_FALSE(isKeyDown(KEY_UP));
    EXPECT_FALSE(playCloseRequested());
    pauseIfIdle(1.9);
    pauseIfIdle(1.9);
    EXPECT_EQ(playInput.clockMs, 1901u);
    pauseIfIdle(2.5);  // nothing left before the end of the stretch: the replay has run out
    EXPECT_TRUE(playInput.ranOut);
    EXPECT_TRUE(playCloseRequested());
    stopRecordingOrReplaying();
    EXPECT_FALSE(playCloseRequested());
}

}  // namespace
}  // namespace glyphcave
