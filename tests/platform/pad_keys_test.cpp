// The keys a pad's stick and buttons stand for, away from any backend.
#include "platform/pad_keys.h"

#include <gtest/gtest.h>

#include <limits>

namespace glyphcave {
namespace {

constexpr int UP = static_cast<int>(PadButton::UP);
constexpr int DOWN = static_cast<int>(PadButton::DOWN);
constexpr int LEFT = static_cast<int>(PadButton::LEFT);
constexpr int RIGHT = static_cast<int>(PadButton::RIGHT);

TEST(PadKeysTest, TheStickHoldsTheAxisPushedFurthestUntilItIsBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x, y;
        int holding, direction;
    } cases[] = {
        {0, 0, STICK_NONE, STICK_NONE},
        {0.49, -0.49, STICK_NONE, STICK_NONE},  // within the dead zone on both axes
        {0.9, 0.6, STICK_NONE, RIGHT},
        {-0.6, 0.9, STICK_NONE, DOWN},
        {0, -1, STICK_NONE, UP},
        {-1, 0, STICK_NONE, LEFT},
        {0.35, 0, RIGHT, RIGHT},  // on its way back, not there yet
        {0.29, 0, RIGHT, STICK_NONE},
        {0.4, 0.9, RIGHT, RIGHT},  // a held direction wins over a stronger new one
        {0.2, 0.9, RIGHT, DOWN},
        {nan, 0.9, RIGHT, STICK_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stickDirection(c.x, c.y, c.holding), c.direction)
            << c.x << ", " << c.y << " holding " << c.holding;
    }
}

TEST(PadKeysTest, ALetterCountsOnlyAtTheHeadOfAChoice) {
    EXPECT_TRUE(choicesOffer("S:save and leave|Q:give up", 'Q'));
    EXPECT_TRUE(choicesOffer("Y|N", 'N'));
    EXPECT_FALSE(choicesOffer("Q:give up", 'S'));  // the failed save's question
    EXPECT_FALSE(choicesOffer("S:save and leave", 'a'));
    EXPECT_FALSE(choicesOffer(nullptr, 'Y'));
    EXPECT_EQ(padKey(PadButton::X, Asking::LETTERS, "Q:give up"), 0);
    EXPECT_EQ(padKey(PadButton::A, Asking::LINE, ""), pad_scan::ENTER);
}

// A link's map whose name is taken: X replaces, Y keeps both, B (Escape) cancels.
TEST(PadKeysTest, ALinksQuestionTakesXForReplaceAndYForKeepBoth) {
    const char* linkQuestion = "R:replace it|K:keep both|C:cancel";
    EXPECT_EQ(padKey(PadButton::X, Asking::LETTERS, linkQuestion), pad_scan::R);
    EXPECT_EQ(padKey(PadButton::Y, Asking::LETTERS, linkQuestion), pad_scan::K);
    EXPECT_EQ(padKey(PadButton::B, Asking::LETTERS, linkQuestion), pad_scan::ESCAPE);
    EXPECT_EQ(padKey(PadButton::X, Asking::PLAY, linkQuestion), 0);
}

TEST(PadKeysTest, AStickMovedAcrossLetsGoOneArrowAndPressesTheNext) {
    PadHeld held{{}, STICK_NONE};
    KeyEvent events[3];
    ASSERT_EQ(stickEvents(held, 1, 0, Asking::PLAY, "", events), 2);
    EXPECT_EQ(events[0].code, pad_scan::RIGHT);
    ASSERT_EQ(stickEvents(held, 0, 1, Asking::PLAY, "", events), 3);
    EXPECT_EQ(events[0].kind, KeyEventKind::KEY_UP);
    EXPECT_EQ(events[0].code, pad_scan::RIGHT);
    EXPECT_EQ(events[1].kind, KeyEventKind::KEY_DOWN);
    EXPECT_EQ(events[1].code, pad_scan::DOWN);
    KeyEvent gone[PAD_BUTTONS];
    ASSERT_EQ(padGoneEvents(held, gone), 1);
    EXPECT_EQ(gone[0].code, pad_scan::DOWN);
    EXPECT_EQ(held.stick, STICK_NONE);
}

}  // namespace
}  // namespace glyphcave
