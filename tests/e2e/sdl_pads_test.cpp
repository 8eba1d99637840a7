// Game pads on the desktop: a virtual pad of SDL's, its buttons and stick read back as the keys
// the game gets, as the game asks for different things; plugged in and pulled out while running.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace glyphcave {
namespace {

// SDL's virtual pad has the buttons of its default mapping at these indexes.
constexpr int PAD_A = 0;
constexpr int PAD_B = 1;
constexpr int PAD_X = 2;
constexpr int PAD_Y = 3;
constexpr int PAD_START = 6;
constexpr int PAD_DPAD_UP = 11;
constexpr int PAD_DPAD_RIGHT = 14;

std::string described(const KeyEvent& event) {
    const char* kinds[] = {"down", "up", "byte", "key", "all-up", "ctrl"};
    return std::string(kinds[static_cast<int>(event.kind)]) + " " + std::to_string(event.code);
}

// Every key event the backend gives within a short while, as "down 57", "byte 32" ...
std::vector<std::string> keyEventsNow() {
    std::vector<std::string> seen;
    for (int look = 0; look < 40; ++look) {
        KeyEvent event{};
        while (nextKeyEvent(event)) {
            seen.push_back(described(event));
        }
        SDL_Delay(2);
    }
    return seen;
}

// The game's display on SDL's dummy driver, with one virtual pad plugged in and taken.
struct PadTest : ::testing::Test {
    SDL_Joystick* pad = nullptr;
    int device = -1;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy window never has the focus; SDL would keep the pad's events from it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        openDisplay(false);
        ASSERT_TRUE(displayOpen());
        keyEventsNow();  // starts the pads
        plugIn();
    }

    void plugIn() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr);
        keyEventsNow();
    }

    std::vector<std::string> press(int button, bool down) {
        SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
        return keyEventsNow();
    }
};

using Keys = std::vector<std::string>;

TEST_F(PadTest, ButtonsAreTheKeysForWhatTheGameAsks) {
    const struct {
        Asking asking;
        const char* choices;
        int button;
        Keys pressed;
    } cases[] = {
        {Asking::PLAY, "", PAD_DPAD_UP, {"down 72", "key 72"}},
        {Asking::PLAY, "", PAD_A, {"down 57", "byte 32"}},
        {Asking::PLAY, "", PAD_B, {"down 1", "byte 27"}},
        {Asking::PLAY, "", PAD_START, {"down 25", "byte 112"}},
        {Asking::PLAY, "", PAD_X, {}},
        {Asking::TITLE, "", PAD_DPAD_RIGHT, {"down 57", "byte 32"}},
        {Asking::TITLE, "", PAD_A, {"down 28", "byte 13"}},
        {Asking::TITLE, "", PAD_START, {"down 28", "byte 13"}},
        {Asking::LETTERS, "S:save and leave|Q:give up", PAD_X, {"down 31", "byte 115"}},
        {Asking::LETTERS, "S:save and leave|Q:give up", PAD_Y, {"down 16", "byte 113"}},
        {Asking::LETTERS, "Y|N", PAD_A, {"down 21", "byte 121"}},
        {Asking::LETTERS, "Y|N", PAD_B, {"down 49", "byte 110"}},
        {Asking::LETTERS, "R:replace it|K:keep both|C:cancel", PAD_X, {"down 19", "byte 114"}},
        {Asking::LETTERS, "R:replace it|K:keep both|C:cancel", PAD_Y, {"down 37", "byte 107"}},
    };
    for (const auto& c : cases) {
        askFor(c.asking, c.choices);
        EXPECT_EQ(press(c.button, true), c.pressed) << "button " << c.button << " " << c.choices;
        // The release lets go the key the press held, though the question has changed since.
        askFor(Asking::KEYS);
        Keys released;
        if (!c.pressed.empty()) {
            released.push_back("up" + c.pressed[0].substr(4));
        }
        EXPECT_EQ(press(c.button, false), released) << "button " << c.button;
    }
}

TEST_F(PadTest, TheLeftStickHoldsAnArrowUntilItIsBack) {
    askFor(Asking::PLAY);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(keyEventsNow(), (Keys{"down 77", "key 77"}));
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 14000);  // still beyond release
    EXPECT_EQ(keyEventsNow(), Keys{});
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(keyEventsNow(), Keys{"up 77"});
}

// The loss of every key is what a lost focus sends, which pauses a game in play.
TEST_F(PadTest, APadPulledOutLetsGoItsKeysAsTheFocusLostDoes) {
    askFor(Asking::PLAY);
    press(PAD_DPAD_UP, true);
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    EXPECT_EQ(keyEventsNow(), (Keys{"up 72", "all-up 0"}));
    // Plugged in again, it is taken without a restart.
    plugIn();
    EXPECT_EQ(press(PAD_A, true), (Keys{"down 57", "byte 32"}));
}

}  // namespace
}  // namespace glyphcave
