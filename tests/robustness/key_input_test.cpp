#include <string>

#include "levels/level_store.h"
#include "play/game_flow.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "records/score_board.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/title_menu.h"
#include "support/game_folder_fixture.h"
#include "support/map_fixture.h"
#include "support/play_fixture.h"

namespace glyphcave {
namespace {

using headless::queueEvent;
using headless::queueKeyDown;
using headless::queueKeyUp;
using headless::queueTypedByte;

// Key events as a real desktop sends them, in the game itself: play, the name entry, the menu.
struct GameKeysTest : test::GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        headless::setDeadline(60);
        test::writeFile(TITLE_PICTURE_PATH, std::string(ART_BYTES, ' '));
        std::string map = test::openCaveMap(15, 15);
        loadMapBytes(reinterpret_cast<const uint8_t*>(map.data()), map.size());
        setPages(1, 0);
    }
    static void expectNothingHeld() {
        for (int code = 0; code < SCAN_CODES; ++code) {
            EXPECT_FALSE(isKeyDown(code)) << code;
        }
    }
    static int playerRow() { return levelStore.playerRow[gameState.level]; }
    static int playerCol() { return levelStore.playerCol[gameState.level]; }
};

// The game stands still while an arrow is held; a release it never sees, because the window lost
// the focus first, must still end the wait, with the one move of that key. The game then waits
// paused until a key is pressed; a late release is no key press.
TEST_F(GameKeysTest, AnArrowLetGoWithoutFocusMovesOnceAndThePlayGoesOn) {
    setUpGame();
    queueKeyDown(KEY_RIGHT, 0.1);
    queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, 0.3);
    queueKeyUp(KEY_RIGHT, 0.5);  // back in the window, the late release
    headless::queueKeyStroke(KEY_SPACE, ' ', 2.0);
    ASSERT_TRUE(test::playUntil(0.35));
    EXPECT_EQ(playerCol(), 16);
    EXPECT_GE(secondsNow(), 2.0) << "paused until the key";
    EXPECT_EQ(gameState.whips, START_WHIPS) << "the key that ends the pause reaches nothing";
    ASSERT_TRUE(test::playUntil(2.2));
    EXPECT_EQ(playerCol(), 16) << "the late release moves nothing";
    expectNothingHeld();
}

// Each arrow acts on its own release, Up before Left within a pass: held together and let go
// Up first, both moves are made; let go Left first, Left's release falls in the wait for Up.
TEST_F(GameKeysTest, TwoArrowsHeldAtOnce) {
    setUpGame();
    queueKeyDown(KEY_UP, 0.1);
    queueKeyDown(KEY_LEFT, 0.1);
    queueKeyUp(KEY_UP, 0.2);
    queueKeyUp(KEY_LEFT, 0.3);
    ASSERT_TRUE(test::playUntil(0.4));
    EXPECT_EQ(playerRow(), 14);
    EXPECT_EQ(playerCol(), 14);

    queueKeyDown(KEY_UP, 0.45);
    queueKeyDown(KEY_LEFT, 0.45);
    queueKeyUp(KEY_LEFT, 0.5);
    queueKeyUp(KEY_UP, 0.55);
    ASSERT_TRUE(test::playUntil(0.6));
    EXPECT_EQ(playerRow(), 13);
    EXPECT_EQ(playerCol(), 14);
    expectNothingHeld();
}

// A key held down types its byte again and again with no new press; the name takes every
// repeat, and the end of game waits for Enter to be let go, also when it is let go elsewhere.
TEST_F(GameKeysTest, KeyRepeatDuringTheNameAndEnterLetGoWithoutFocus) {
    gameState.level = 4;
    gameState.score = 300;
    queueKeyDown(30, 1);
    for (int i = 0; i < 30; ++i) {
        queueTypedByte('a', 1 + (i == 0 ? 0 : 0.66 + i * 0.033));
    }
    queueKeyUp(30, 2.8);
    queueKeyDown(KEY_ENTER, 3);
    queueTypedByte(13, 3);
    queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, 4);
    headless::setDeadline(30);
    finishGame();
    EXPECT_EQ(scoreBoard.entries[0].name, std::string(30, 'a'));
    EXPECT_GE(secondsNow(), 4) << "the end of game waited for Enter to be let go";
    EXPECT_LT(secondsNow(), 4 + END_PICTURE_SECONDS + 0.1);
    expectNothingHeld();
}

// Keys already down when the program starts (the Enter that started it, an arrow): their
// releases arrive later and may come without a press. The menu acts on a release once, and
// nothing stays held.
TEST_F(GameKeysTest, KeysHeldWhileTheProgramStarts) {
    queueKeyUp(KEY_ENTER, 0);  // pressed before the window was there
    queueKeyDown(KEY_LEFT, 0);
    queueKeyDown(KEY_SPACE, 0);
    queueKeyUp(KEY_SPACE, 0.4);
    queueKeyUp(KEY_LEFT, 0.6);
    headless::setDeadline(2);
    EXPECT_THROW(runMenu(), headless::DeadlineReached);
    const std::string label = MENU_LABELS[MENU_LOAD];
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(test::cellShows(page(0), MENU_FIRST_ROW + 2 * MENU_LOAD, MENU_COLUMN + i,
                                    label[i], BLACK, RED))
            << "one step of the highlight, column " << i;
    }
    EXPECT_EQ(headless::runCount(), 0);
    expectNothingHeld();
}

}  // namespace
}  // namespace glyphcave
