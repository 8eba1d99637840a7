#include "shell/driven_play.h"

#include "shell/clock_random.h"
#include "shell/colours.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

struct DrivenPlayTest : test::ShellTest {};

// While a driver plays, the clock, the keys and the waits are its own, and the player's keys
// come back as he left them: his held key and what he typed meanwhile are still there after.
TEST_F(DrivenPlayTest, TheDriversClockAndKeysStandInForTheMachinesAndThePlayersWait) {
    headless::setClock(50);
    headless::queueKeyDown(KEY_LEFT);
    headless::queueTypedByte('k');
    ASSERT_TRUE(isKeyDown(KEY_LEFT));
    headless::queueKeyStroke(KEY_ESCAPE, ESCAPE_BYTE);  // typed during the drive

    startDrivenPlay();
    restartDrivenClock();
    EXPECT_EQ(secondsNow(), 0);
    EXPECT_FALSE(isKeyDown(KEY_LEFT));
    EXPECT_EQ(readKey(), "");
    queueDrivenEvent({KeyEventKind::KEY_DOWN, KEY_UP}, 0.5);
    queueDrivenEvent({KeyEventKind::KEY_UP, KEY_UP}, 0.2);  // never before the one queued first
    EXPECT_FALSE(isKeyDown(KEY_UP));
    setDrivenClock(0.5);
    EXPECT_TRUE(isKeyDown(KEY_UP));
    EXPECT_FALSE(isKeyDown(KEY_UP));
    // A wait with nothing due steps the driven clock on (the first look after events waits for
    // nothing); the machine's clock stands still.
    pauseIfIdle(100);
    pauseIfIdle(100);
    EXPECT_DOUBLE_EQ(secondsNow(), 0.5 + DRIVEN_IDLE_STEP_SECONDS);
    EXPECT_EQ(clockSeconds(), 50);
    EXPECT_EQ(headless::pendingEvents(), 3);

    stopDrivenPlay();
    EXPECT_EQ(secondsNow(), 50);
    EXPECT_TRUE(isKeyDown(KEY_LEFT));
    EXPECT_EQ(readKey(), "k");
    EXPECT_EQ(readKey(), std::string(1, ESCAPE_BYTE));
}

// What a driver plays is drawn on the work page only; the window keeps showing what it showed.
TEST_F(DrivenPlayTest, ADriversPlayIsNeverPresented) {
    setColor(WHITE, BLACK);
    locate(1, 1);
    printText("EDITOR", END_NONE);
    presentPage();
    const int shows = headless::showCount();

    startDrivenPlay();
    locate(1, 1);
    printText("PLAYED", END_NONE);
    presentPage();
    EXPECT_EQ(headless::showCount(), shows);
    EXPECT_EQ(test::rowText(page(0), 1, 1, 6), "EDITOR");

    stopDrivenPlay();
    presentPage();
    EXPECT_EQ(test::rowText(page(0), 1, 1, 6), "PLAYED");
}

// A driver that queues more than the queue holds loses the newest, never what is queued.
TEST_F(DrivenPlayTest, AFullQueueDropsTheNewestEvents) {
    startDrivenPlay();
    restartDrivenClock();
    for (int i = 0; i < DRIVEN_EVENTS + 5; ++i) {
        queueDrivenEvent({KeyEventKind::TYPED_BYTE, static_cast<uint8_t>('a' + i % 26)});
    }
    EXPECT_EQ(drivenPlay.count, DRIVEN_EVENTS);
    EXPECT_EQ(readKey(), "a");
}

}  // namespace
}  // namespace glyphcave
