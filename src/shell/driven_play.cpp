// A driver's clock and key queue, standing in for the machine's while it plays.
#include "shell/driven_play.h"

namespace glyphcave {

// Keeps a ring of key events with due times beside a clock that a wait moves on when nothing is
// due. Due times never decrease along the ring, so the oldest event alone settles whether anything
// can be delivered.
DrivenPlay drivenPlay;

void restartDrivenClock() {
    drivenPlay.clock = 0;
    // `on` stays as it was, so a drive goes on through a restart.
    drivenPlay.first = 0;
    drivenPlay.count = 0;
}

void setDrivenClock(double seconds) {
    drivenPlay.clock = seconds;
}

void queueDrivenEvent(KeyEvent event, double atSeconds) {
    DrivenPlay& d = drivenPlay;
    if (d.count == DRIVEN_EVENTS) {
        return;
    }
    double at = atSeconds < 0 ? d.clock : atSeconds;
    if (d.count > 0) {
        // The newest event's slot: with first 250 and count 10 it is 259 % 256 = 3.
        const double last = d.eventAt[(d.first + d.count - 1) % DRIVEN_EVENTS];
        at = at < last ? last : at;  // the script stays in order
    }
    const int slot = (d.first + d.count) % DRIVEN_EVENTS;
    d.events[slot] = event;
    d.eventAt[slot] = at;
    ++d.count;
}

bool nextDrivenEvent(KeyEvent& event) {
    DrivenPlay& d = drivenPlay;
    if (d.count == 0 || d.eventAt[d.first] > d.clock) {
        return false;
    }
    event = d.events[d.first];
    d.first = (d.first + 1) % DRIVEN_EVENTS;
    --d.count;
    return true;
}

void waitDriven() {
    DrivenPlay& d = drivenPlay;
    if (d.count > 0 && d.eventAt[d.first] <= d.clock) {
        return;
    }
    d.clock += DRIVEN_IDLE_STEP_SECONDS;
}

void resetDrivenPlayForTest() {
    drivenPlay = DrivenPlay{};
}

}  // namespace glyphcave
