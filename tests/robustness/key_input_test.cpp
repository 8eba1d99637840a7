#include <string>

#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

using headless::queueEvent;
using headless::queueKeyDown;
using headless::queueKeyUp;
using headless::queueTypedByte;
using headless::queueTypedKey;

struct KeyInputTest : test::ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        setPages(0, 0);
        headless::setDeadline(60);
    }
};

// Code page 437 byte 255 (a no-break space from text input) must not take the next key as a
// scan code, whether or not that key has arrived yet.
TEST_F(KeyInputTest, TypedByte255IsOneCharacter) {
    queueTypedByte(255);
    queueTypedByte('A');
    queueTypedKey(KEY_LEFT);
    queueTypedByte(255);
    EXPECT_EQ(readKey(), "\xFF");
    EXPECT_EQ(readKey(), "A");
    EXPECT_EQ(readKey(), "\xFF\x4B");
    EXPECT_EQ(readKey(), "\xFF");
    EXPECT_EQ(readKey(), "");

    queueTypedByte(255);
    queueTypedByte('A');
    queueTypedByte(255);
    queueTypedByte(13);
    EXPECT_EQ(readLine(">"),
              "\xFF"
              "A\xFF");
}

// Nobody reads the queue during play; a key held down for a long time overfills it. What is
// left must still be whole entries, the newest ones.
TEST_F(KeyInputTest, AFullTypedQueueDropsWholeEntries) {
    for (int i = 0; i < TYPED_QUEUE_BYTES; ++i) {
        queueTypedKey(KEY_RIGHT);
        queueTypedByte(i % 2 ? 255 : 'a');
    }
    queueTypedByte('z');
    int bytes = 0;
    std::string entry, last;
    while (!(entry = readKey()).empty()) {
        ASSERT_TRUE(entry == "a" || entry == "\xFF" || entry == "\xFF\x4D" || entry == "z")
            << "entry of " << entry.size() << " bytes, first " << int(uint8_t(entry[0]));
        bytes += entry == "\xFF" ? 2 : static_cast<int>(entry.size());
        last = entry;
    }
    EXPECT_EQ(last, "z");
    EXPECT_GT(bytes, TYPED_QUEUE_BYTES - 3);
    EXPECT_LE(bytes, TYPED_QUEUE_BYTES);
}

// Losing the focus releases every held key: the release itself goes to another window.
TEST_F(KeyInputTest, AKeyReleasedWithoutFocusIsNotHeld) {
    queueKeyDown(KEY_UP);
    queueKeyDown(KEY_SPACE);
    EXPECT_TRUE(isKeyDown(KEY_UP));
    EXPECT_TRUE(isKeyDown(KEY_SPACE));
    queueEvent({KeyEventKind::ALL_KEYS_UP, 0});
    EXPECT_FALSE(isKeyDown(KEY_UP));
    EXPECT_FALSE(isKeyDown(KEY_SPACE));
    // Back in the window, the late release of a key that is no longer held changes nothing.
    queueKeyUp(KEY_UP);
    EXPECT_FALSE(isKeyDown(KEY_UP));
    EXPECT_EQ(readKey(), "");
}

TEST_F(KeyInputTest, AKeyHeldBeforeStartIsReleasedByItsOwnRelease) {
    // Held since before the window opened: the first event is its release, or a down the
    // desktop sends on focus and then the release.
    queueKeyUp(KEY_ENTER);
    EXPECT_FALSE(isKeyDown(KEY_ENTER));
    queueKeyDown(KEY_ENTER);
    EXPECT_TRUE(isKeyDown(KEY_ENTER));
    queueKeyUp(KEY_ENTER);
    EXPECT_FALSE(isKeyDown(KEY_ENTER));
    EXPECT_EQ(readKey(), "") << "neither a release nor a held key types anything";
}

TEST_F(KeyInputTest, TwoArrowsHeldAtOnceAreHeldAndReleasedApart) {
    queueKeyDown(KEY_UP);
    queueKeyDown(KEY_LEFT);
    EXPECT_TRUE(isKeyDown(KEY_UP));
    EXPECT_TRUE(isKeyDown(KEY_LEFT));
    queueKeyUp(KEY_UP);
    EXPECT_FALSE(isKeyDown(KEY_UP));
    EXPECT_TRUE(isKeyDown(KEY_LEFT));
    queueKeyUp(KEY_LEFT);
    EXPECT_FALSE(isKeyDown(KEY_LEFT));
}

// Auto-repeat sends typed bytes without new downs; the entry takes every one and ends on the
// typed Enter, while the repeating key is still held.
TEST_F(KeyInputTest, KeyRepeatDuringNameEntry) {
    queueKeyDown(30);
    for (int i = 0; i < 40; ++i) {
        queueTypedByte('a', 0.66 + i * 0.03);
    }
    queueKeyDown(KEY_ENTER, 2);
    queueTypedByte(13, 2);
    EXPECT_EQ(readLine(">"), std::string(40, 'a'));
    EXPECT_TRUE(isKeyDown(30));
    queueKeyUp(30, 2.1);
    queueKeyUp(KEY_ENTER, 2.1);
    headless::setClock(2.2);
    EXPECT_FALSE(isKeyDown(30));
    EXPECT_FALSE(isKeyDown(KEY_ENTER));
}

// A held key never ends an entry, and an entry with no Enter waits: only the test's deadline
// stops it, never a held key's repeat of nothing.
TEST_F(KeyInputTest, HeldEnterDoesNotEndAnEntry) {
    queueKeyDown(KEY_ENTER);
    headless::setDeadline(5);
    EXPECT_THROW(readLine(">"), headless::DeadlineReached);
    EXPECT_TRUE(isKeyDown(KEY_ENTER));
}

}  // namespace
}  // namespace glyphcave
