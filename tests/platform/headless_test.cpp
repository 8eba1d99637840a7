// The headless backend's mouse script: what the map editor's tests rely on.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace glyphcave {
namespace {

TEST(HeadlessMouseTest, EventsArriveInOrderOnceDueAndResetDropsThem) {
    headless::resetHeadless();
    headless::queueMouseEvent({MouseEventKind::BUTTON_DOWN, MOUSE_LEFT, 0, 3, 4});
    headless::queueMouseEvent({MouseEventKind::MOVE, 1, 0, 3, 5}, 0.5);
    headless::queueMouseEvent({MouseEventKind::WHEEL, 0, -1, 37, 100}, 0.2);  // kept after 0.5
    MouseEvent event{};
    ASSERT_TRUE(nextMouseEvent(event));
    EXPECT_EQ(event.kind, MouseEventKind::BUTTON_DOWN);
    EXPECT_EQ(event.col, 4);
    EXPECT_FALSE(nextMouseEvent(event));
    headless::setClock(0.5);
    ASSERT_TRUE(nextMouseEvent(event));
    EXPECT_EQ(event.kind, MouseEventKind::MOVE);
    ASSERT_TRUE(nextMouseEvent(event));
    EXPECT_EQ(event.kind, MouseEventKind::WHEEL);
    EXPECT_EQ(event.wheel, -1);
    EXPECT_EQ(event.row, 37);
    EXPECT_EQ(headless::pendingEvents(), 0);  // mouse events are not key events

    headless::queueMouseEvent({MouseEventKind::BUTTON_UP, MOUSE_LEFT, 0, 1, 1});
    headless::resetHeadless();
    EXPECT_FALSE(nextMouseEvent(event));
}

}  // namespace
}  // namespace glyphcave
