// event_ring.h -- the backends' queues of key and mouse events waiting for the program
#pragma once

namespace glyphcave {

inline constexpr int EVENT_RING_SIZE = 256;

// Events in the order they came, the oldest at `start`. Each backend owns one for its key
// events and one for its mouse events, kept for the run.
template <typename Event>
struct EventRing {
    Event events[EVENT_RING_SIZE];
    int start = 0;
    int count = 0;
};

// Appends an event; a full ring keeps what it holds and drops this one.
template <typename Event>
void pushUnlessFull(EventRing<Event>& ring, const Event& event) {
    if (ring.count == EVENT_RING_SIZE) {
        return;
    }
    ring.events[(ring.start + ring.count) % EVENT_RING_SIZE] = event;
    ++ring.count;
}

// Appends an event; a full ring drops its oldest to make room.
template <typename Event>
void pushOverOldest(EventRing<Event>& ring, const Event& event) {
    if (ring.count == EVENT_RING_SIZE) {
        ring.start = (ring.start + 1) % EVENT_RING_SIZE;
        --ring.count;
    }
    pushUnlessFull(ring, event);
}

// Takes the oldest event into `event`; false, with nothing taken, when the ring is empty.
template <typename Event>
bool takeOldest(EventRing<Event>& ring, Event& event) {
    if (ring.count == 0) {
        return false;
    }
    event = ring.events[ring.start];
    ring.start = (ring.start + 1) % EVENT_RING_SIZE;
    --ring.count;
    return true;
}

}  // namespace glyphcave
