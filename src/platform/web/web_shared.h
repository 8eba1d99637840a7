// web_shared.h -- what the browser backend's files ask of each other; the game never includes it
#pragma once

namespace glyphcave::web {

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
