// driven_play.h -- play driven by a program in place of the player: a clock and keys of its own
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace glyphcave {

// Key events a driver may have queued and not yet delivered; more are dropped.
inline constexpr int DRIVEN_EVENTS = 256;
// How far a wait moves the driven clock when no driven event is due: a loop waiting for a due
// time it has reached but not passed goes on.
inline constexpr double DRIVEN_IDLE_STEP_SECONDS = 0.001;

// While a driver (the cave bot) plays, the game's clock (secondsNow), its key events and its
// waits come from here and never from the machine, so a level is played much faster than it
// would take a player, and what is played is never shown: presentPage leaves the visible page
// as it was. The keyboard module starts and stops a drive (startDrivenPlay, keyboard.h), as the
// game reads a keyboard of the driver's meanwhile. Written by the operations here and those two
// only; off at start.
struct DrivenPlay {
    bool on;
    double clock;  // seconds since the driver last set it back to 0
    KeyEvent events[DRIVEN_EVENTS];
    double eventAt[DRIVEN_EVENTS];  // when each may be delivered, never earlier than the one before
    int first, count;               // the ring of queued events
};
extern DrivenPlay drivenPlay;

// Back to clock 0 with no events queued.
void restartDrivenClock();
void setDrivenClock(double seconds);
// Queues a key event, delivered once the driven clock reaches `atSeconds` (now when negative),
// after every event queued before it.
void queueDrivenEvent(KeyEvent event, double atSeconds = -1);

// The keyboard's and the waits' side, while driving: the oldest due event (false when none is
// due), and a wait, which returns at once when an event is due and otherwise moves the clock on
// by DRIVEN_IDLE_STEP_SECONDS.
bool nextDrivenEvent(KeyEvent& event);
void waitDriven();

// Tests only: not driving, clock 0, no events (resetKeyboardForTest makes both keyboards fresh).
void resetDrivenPlayForTest();

}  // namespace glyphcave
