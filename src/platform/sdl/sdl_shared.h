// sdl_shared.h -- what the SDL backend's files ask of each other; the game never includes it
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/sdl/letterbox.h"

struct SDL_Window;
union SDL_Event;

namespace glyphcave::sdl {

// The name the backend's own lines on stderr begin with: the program's, as it was started, without
// ".exe" ("glyphcave", "map_edit").
const char* programName();
// SDL_Init of the video, with what the libraries under SDL print on stderr meanwhile held back in
// `noise` instead (where no display is there, the Wayland client says XDG_RUNTIME_DIR is not set).
// Whether the video started.
bool startVideo(std::string& noise);
// Whether that noise says why no display opened (a Wayland display was asked for), and so belongs
// on stderr even when the game runs without one.
bool videoNoiseIsTheReason();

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
// Seconds until presentIfDue would show the changed picture (0: now), or -1 when it is shown.
double secondsUntilPresent();
// Alt+Enter: window to full screen or back; keeps the mode when the switch fails.
void toggleFullScreen();

// After a switch to full screen or back, on an X server without a window manager: gives the
// window the whole screen, or the window size asked for, itself. Does nothing elsewhere.
void placeWithoutWindowManager(SDL_Window* window, bool fullScreen, int windowWidth,
                               int windowHeight);

// On X11: from now on the loss of the X server ends the program with status 1 through exit, so
// that exit handlers run (the editor's keeps unsaved work), instead of Xlib's own end.
void watchForLostDisplay();
// Whether the X server was lost: then nothing may ask it for anything again, at exit either.
bool displayLost();

// Queues a key event for the game, as the keyboard's are queued.
void pushKeyEvent(const KeyEvent& event);
// Starts SDL's game controllers, once the video has started; the pads present come as events.
void startPads();
// Takes a game controller event (a pad added or removed, a button, the stick) and queues the
// keys it stands for; false, doing nothing, for any other event.
bool padEvent(const SDL_Event& event);

// Closes the audio device, at exit.
void closeSound();

}  // namespace glyphcave::sdl
