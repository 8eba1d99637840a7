#include <cmath>
#include <string>
#include <vector>

#include "shell/clock_random.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

struct KeyboardTest : test::ShellTest {};

TEST_F(KeyboardTest, HeldFlagsFollowPressesReleasesAndFocusLoss) {
    headless::queueKeyDown(KEY_UP);
    headless::queueKeyDown(KEY_SPACE);
    EXPECT_TRUE(isKeyDown(KEY_UP));
    EXPECT_TRUE(isKeyDown(KEY_SPACE));
    EXPECT_FALSE(isKeyDown(KEY_DOWN));
    headless::queueKeyUp(KEY_UP);
    EXPECT_FALSE(isKeyDown(KEY_UP));
    EXPECT_TRUE(isKeyDown(KEY_SPACE));
    headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0});
    EXPECT_FALSE(isKeyDown(KEY_SPACE));
    // A code from no real key is never held, and no real key is held in its place.
    headless::queueKeyDown(200);
    for (int code : {-1, 128, 200, 200 % SCAN_CODES}) {
        EXPECT_FALSE(isKeyDown(code)) << code;
    }
}

// A game that slept through a whole tap still sees the key held for one look, released in the
// next, with what came after the release.
TEST_F(KeyboardTest, ATapWithinOneLookIsHeldForThatLook) {
    headless::queueKeyDown(KEY_SPACE);
    headless::queueKeyUp(KEY_SPACE);
    headless::queueKeyDown(KEY_ENTER);
    EXPECT_TRUE(isKeyDown(KEY_SPACE));
    EXPECT_FALSE(isKeyDown(KEY_SPACE));
    EXPECT_TRUE(isKeyDown(KEY_ENTER));
}

TEST_F(KeyboardTest, HeldFlagsChangeOnlyWhenTheirEventIsDue) {
    headless::queueKeyDown(KEY_LEFT, 1.0);
    EXPECT_FALSE(isKeyDown(KEY_LEFT));
    headless::setClock(1.0);
    EXPECT_TRUE(isKeyDown(KEY_LEFT));
}

// A wait from a given key event counts the keys pressed after it, also those the game handled
// before the wait began, and not the release of a key pressed before it.
TEST_F(KeyboardTest, AWaitFromAnEventCountsTheKeysPressedAfterIt) {
    headless::setDeadline(10);
    headless::queueKeyDown(KEY_SPACE);
    headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0});
    headless::queueKeyStroke(KEY_UP, -1, 0, 0);
    EXPECT_TRUE(isKeyDown(KEY_UP));  // one look takes the loss and the press after it
    waitForKeyStroke(INFINITY, FIRST_KEY_LET_GO, keyboard.focusLostEvent);
    EXPECT_DOUBLE_EQ(secondsNow(), 0);

    headless::queueKeyDown(KEY_LEFT, 1);
    headless::queueKeyDown(KEY_ENTER, 1);
    headless::queueKeyUp(KEY_ENTER, 1);
    headless::queueKeyUp(KEY_LEFT, 1);
    headless::queueKeyStroke(200, -1, 2, 0);  // a code that is never held
    headless::setClock(1);
    EXPECT_TRUE(isKeyDown(KEY_ENTER));
    EXPECT_FALSE(isKeyDown(KEY_ENTER));
    waitForKeyStroke(INFINITY, FIRST_KEY_LET_GO, keyboard.releasedAt[KEY_ENTER]);
    EXPECT_DOUBLE_EQ(secondsNow(), 2) << "Left went down before Enter was let go";
}

TEST_F(KeyboardTest, PauseIfIdleSleepsUntilTheNextKeyOrItsDueTimeOnlyWhenNothingArrived) {
    pauseIfIdle(0.25);
    EXPECT_DOUBLE_EQ(secondsNow(), 0.25);
    headless::queueKeyDown(KEY_ENTER, 0.5);
    pauseIfIdle(2.0);
    EXPECT_DOUBLE_EQ(secondsNow(), 0.5);
    pauseIfIdle();  // the key arrived: no sleep
    EXPECT_DOUBLE_EQ(secondsNow(), 0.5);
    EXPECT_TRUE(isKeyDown(KEY_ENTER));
    pauseIfIdle(0.5);  // due now but not yet past: the clock moves on a step
    EXPECT_DOUBLE_EQ(secondsNow(), 0.501);
    headless::setDeadline(10);
    EXPECT_THROW(pauseIfIdle(), headless::DeadlineReached);  // no key will ever come
}

TEST_F(KeyboardTest, ReadKeyTakesEntriesOldestFirstWithoutWaiting) {
    headless::queueKeyStroke(KEY_SPACE, ' ');
    headless::queueKeyStroke(KEY_ENTER, 13);
    headless::queueKeyStroke(KEY_LEFT, -1);
    headless::queueTypedByte(130);
    headless::setClock(1);
    const std::vector<std::string> expected = {" ", "\r", "\xff\x4b", "\x82", "", ""};
    for (const std::string& entry : expected) {
        EXPECT_EQ(readKey(), entry);
    }
    EXPECT_DOUBLE_EQ(secondsNow(), 1);
}

TEST_F(KeyboardTest, TypedByte255StaysOneEntry) {
    // The byte of a non-breaking space must not swallow the next key as if it were a scan code.
    headless::queueTypedByte(255);
    headless::queueTypedByte('a');
    headless::queueTypedKey(KEY_HOME);
    EXPECT_EQ(readKey(), "\xff");
    EXPECT_EQ(readKey(), "a");
    EXPECT_EQ(readKey(), "\xff\x47");
    EXPECT_EQ(readKey(), "");
}

TEST_F(KeyboardTest, CtrlAndALetterNameTheLettersKeyOnAUsKeyboard) {
    // The key's position stays what it is for the held flags; the entry follows the letter.
    struct Case {
        uint8_t position;
        char letter;
        uint8_t entry;
    };
    // German: Z and Y swap places. French: Z where a US keyboard has W, A on Q, M right of L.
    const Case cases[] = {{21, 'z', 44}, {44, 'y', 21}, {17, 'z', 44}, {16, 'a', 30},
                          {30, 'q', 16}, {44, 'w', 17}, {39, 'm', 50}, {31, 's', 31}};
    for (const Case& c : cases) {
        headless::queueCtrlLetter(c.position, c.letter);
        EXPECT_EQ(readKey(), std::string("\xff") + static_cast<char>(c.entry)) << c.letter;
        EXPECT_TRUE(isKeyDown(c.position)) << c.letter;
        headless::advanceClock(1);
        EXPECT_FALSE(isKeyDown(c.position)) << c.letter;
    }
    for (int odd : {0, int{'A'}, int{'{'}, 200}) {
        headless::queueEvent({KeyEventKind::CTRL_LETTER, static_cast<uint8_t>(odd)});
    }
    EXPECT_EQ(readKey(), "");

    // On a US keyboard every letter names its own key: the letter rows from Q, A and Z on.
    const struct {
        const char* letters;
        uint8_t firstKey;
    } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
    int letters = 0;
    for (const auto& row : rows) {
        for (int i = 0; row.letters[i] != '\0'; ++i, ++letters) {
            const uint8_t key = static_cast<uint8_t>(row.firstKey + i);
            headless::queueCtrlLetter(key, row.letters[i]);
            EXPECT_EQ(readKey(), std::string("\xff") + static_cast<char>(key)) << row.letters[i];
            headless::advanceClock(1);
        }
    }
    EXPECT_EQ(letters, 26);
}

TEST_F(KeyboardTest, AFullQueueDropsWholeOldEntries) {
    for (int i = 0; i < TYPED_QUEUE_BYTES / 2; ++i) {
        headless::queueTypedKey(KEY_LEFT);
    }
    headless::queueTypedByte('z');  // one byte more than fits
    std::vector<std::string> entries;
    for (std::string entry = readKey(); !entry.empty(); entry = readKey()) {
        entries.push_back(entry);
    }
    ASSERT_EQ(entries.size(), static_cast<size_t>(TYPED_QUEUE_BYTES / 2));
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        ASSERT_EQ(entries[i], "\xff\x4b") << i;
    }
    EXPECT_EQ(entries.back(), "z");
}

// Dropping the keys so far takes every event waiting, past the taps that end a look, and then
// the repeats of a key still held; the first key pressed afterwards types again.
TEST_F(KeyboardTest, DroppedKeysStayDroppedUntilTheNextPress) {
    headless::queueKeyDown(KEY_LEFT_SHIFT);
    headless::queueKeyUp(KEY_LEFT_SHIFT);  // a tap that types nothing ends the look
    headless::queueKeyStroke(KEY_C, 'c', -1, 0);
    headless::queueKeyDown(KEY_SPACE);
    headless::queueTypedByte(' ');
    dropKeysSoFar();
    EXPECT_EQ(headless::pendingEvents(), 0);
    EXPECT_EQ(readKey(), "");
    headless::queueTypedByte(' ');  // the system repeats the Space still held
    headless::queueTypedByte(' ');
    EXPECT_EQ(readKey(), "");
    headless::queueKeyStroke(KEY_X, 'x', -1, 0);
    headless::queueTypedByte(' ');
    EXPECT_EQ(readKey(), "x");
    EXPECT_EQ(readKey(), " ");  // a repeat after another press is a key of its own
    headless::queueKeyUp(KEY_SPACE);
    dropKeysSoFar();
    headless::queueTypedByte('t');  // typed with nothing held, as a tool types
    EXPECT_EQ(readKey(), "t");
}

}  // namespace
}  // namespace glyphcave
