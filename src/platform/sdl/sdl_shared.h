// sdl_shared.h -- what the SDL backend's files ask of each other; the game never includes it
#pragma once

#include "platform/sdl/letterbox.h"

namespace glyphcave::sdl {

// Whether SDL's video started; false until openDisplay, and for good when it failed.
bool videoReady();

// Shows the last picture now: after a window event, a mode switch, a lost renderer.
void presentNow();
// Shows the last picture if it changed and a refresh has passed since the last present.
void presentIfDue();
// The text cell under the pointer at window position (x, y), as the picture is shown now.
CellPosition cellUnderPointer(int x, int y);
// The renderer lost its textures: makes them again and shows the picture.
void texturesLost();
// Alt+Enter: window to full screen or back; keeps the mode when the switch fails.
void toggleFullScreen();

// Opens the audio device and makes the tone; silent (device 0) when there is none.
void openSound();
// Closes the audio device, at exit.
void closeSound();

}  // namespace glyphcave::sdl
