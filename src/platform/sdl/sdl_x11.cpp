// What the backend needs of X itself. The loss of the X server, which SDL does not report, ends
// the program through exit.
//
// Full screen on an X server without a window manager (kiosks, Xvfb): SDL asks the window
// manager for it and takes the screen's size for the window at once, so when nobody answers,
// the picture is laid out for the screen and cut to the window's old size. Here the backend
// places the window itself, so its real size is the one SDL draws for.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_shared.h"

namespace glyphcave {
namespace {

// The window a window manager names as its own through the root window, or 0 for none.
Window supportingWindow(Display* display, Window window, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1) {
        found = *reinterpret_cast<Window*>(data);
    }
    if (data) {
        XFree(data);
    }
    return found;
}

// Whether a window manager runs: it names a window of its own on the root window, and that
// window names itself (a manager that has ended leaves only the first).
bool windowManagerRuns(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) {
        return false;
    }
    Window own = supportingWindow(display, DefaultRootWindow(display), check);
    return own != 0 && supportingWindow(display, own, check) == own;
}

bool displayGone = false;

// Xlib calls this once the connection to the X server is lost (the server ended, the session was
// dropped) and ends the program if it returns. Ending through exit runs the program's exit
// handlers, which is where the map editor keeps unsaved work.
int lostDisplay(Display*) {
    displayGone = true;
    std::fprintf(stderr, "%s: the display is gone: the X server closed the connection\n",
                 sdl::programName());
    std::exit(1);
}

}  // namespace

namespace sdl {

void watchForLostDisplay() {
    if (SDL_GetCurrentVideoDriver() && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        XSetIOErrorHandler(lostDisplay);
    }
}

bool displayLost() {
    return displayGone;
}

void placeWithoutWindowManager(SDL_Window* window, bool fullScreen, int windowWidth,
                               int windowHeight) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    if (windowManagerRuns(display)) {
        return;
    }
    if (fullScreen) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
            return;
        }
        XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y,
                          static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
        XRaiseWindow(display, info.info.x11.window);
    } else {
        // SDL still takes the window for the screen's size it never had.
        SDL_SetWindowSize(window, windowWidth, windowHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // SDL learns the new size from the server's answer; taken now, a quick switch back cannot
    // leave it with the size of the switch before.
    XSync(display, False);
    SDL_PumpEvents();
}

}  // namespace sdl
}  // namespace glyphcave
