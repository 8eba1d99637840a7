// web_shared.h -- what the browser backend's files ask of each other; the game never includes it
#pragma once

#include "platform/platform.h"

namespace glyphcave::web {

// Queues a key event for the game, as the keyboard's are queued, and wakes its wait.
void pushKeyEvent(const KeyEvent& event);

// What the game asks for (askFor), kept for the pads' buttons.
void askedFor(Asking asking, const char* choices);
// Listens for pads plugged in and pulled out; once, as the keyboard starts listening.
void listenToPads();
// Reads the pads taken, at most once per few milliseconds, and queues the keys they change.
void samplePads();
// How long a wait may sleep before the pads are read again, or -1 while no pad is taken.
double padWaitMs();

// Sleeps (through Asyncify) until wakeWaiter is called or `milliseconds` pass (never when
// negative). Paints a changed picture meanwhile, since the browser paints only while we sleep.
void sleepUntilWoken(double milliseconds);
// Ends the current sleep soon after the browser event being handled; safe inside an event
// callback, where waking at once would resume the game inside the callback.
void wakeWaiter();
// Gives the browser a turn when the game has run this long without sleeping, so that a loop
// which never waits cannot freeze the tab.
void yieldIfBusy();

// Alt+Enter or the page's button: the page's full screen on or off. Only inside a key or
// mouse event handler: browsers allow full screen only from a user's gesture.
void toggleFullScreen();
// The text cell under the canvas position (x, y) in CSS pixels, clamped to the grid.
void cellUnderPointer(double x, double y, int& row, int& col);

}  // namespace glyphcave::web
