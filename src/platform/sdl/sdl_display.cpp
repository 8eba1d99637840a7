// The SDL backend's display: the window or full screen, the sharp 4:3 picture on black, and
// presenting it at most once per refresh, only when it changed. With a graphics processor the
// renderer enlarges the picture; without one the backend enlarges only the part that changed,
// straight into the window's own image.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/ring_picture.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/picture_changes.h"
#include "platform/sdl/sdl_shared.h"
#include "platform/sdl/sharp_scale.h"

namespace glyphcave {
namespace {

using sdl::BANDS;
using sdl::Letterbox;
using sdl::letterboxFor;
using sdl::PixelSpan;
using sdl::sharpFactorFor;
using sdl::SharpScale;

constexpr double DEFAULT_REFRESH_HZ = 60;
constexpr int MAX_SHARP_FACTOR = 6;

// The window and everything shown in it. Set up by openDisplay, kept for the whole run.
struct Screen {
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // none when the picture goes to the window's image
    SDL_Surface* surface = nullptr;    // the window's image, as last drawn into
    int surfaceWidth = 0;              // its size then
    int surfaceHeight = 0;
    Letterbox box{};                 // where the picture stands on it
    SDL_Texture* picture = nullptr;  // the 800 x 600 page as the game drew it
    SDL_Texture* sharp = nullptr;    // the page enlarged by a whole factor without filtering
    int sharpFactor = 0;
    bool fullScreen = false;
    const uint32_t* shown = nullptr;
    int shownTopLine = 0;
    bool dirty = false;
    Uint64 lastPresent = 0;
    Uint64 refreshTicks = 0;  // performance-counter ticks between two presents
};

Screen screen;
SharpScale scale;

Uint64 ticksNow() {
    return SDL_GetPerformanceCounter();
}

void destroyTextures() {
    if (screen.sharp) {
        SDL_DestroyTexture(screen.sharp);
        screen.sharp = nullptr;
    }
    if (screen.picture) {
        SDL_DestroyTexture(screen.picture);
        screen.picture = nullptr;
    }
    screen.sharpFactor = 0;
}

// Puts the shown picture into the texture in screen order: its ring of grid rows as two bands,
// from the top line down and then from row 0, and the rows below the grid in place.
void uploadShownPicture() {
    const uint32_t* pixels = screen.shown;
    int top = screen.shownTopLine;
    constexpr int pitch = SURFACE_WIDTH * 4;
    if (top == 0) {
        SDL_UpdateTexture(screen.picture, nullptr, pixels, pitch);
        return;
    }
    SDL_Rect upper = {0, 0, SURFACE_WIDTH, GRID_LINES - top};
    SDL_UpdateTexture(screen.picture, &upper, pixels + top * SURFACE_WIDTH, pitch);
    SDL_Rect lower = {0, GRID_LINES - top, SURFACE_WIDTH, top};
    SDL_UpdateTexture(screen.picture, &lower, pixels, pitch);
    SDL_Rect below = {0, GRID_LINES, SURFACE_WIDTH, SURFACE_HEIGHT - GRID_LINES};
    SDL_UpdateTexture(screen.picture, &below, pixels + GRID_LINES * SURFACE_WIDTH, pitch);
}

bool createPictureTexture() {
    // RGB888 is the page's own 0x00RRGGBB layout: the upload is a plain copy.
    screen.picture = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, SURFACE_WIDTH, SURFACE_HEIGHT);
    return screen.picture != nullptr;
}

// The size in pixels of what the picture is shown on.
bool outputSize(int& width, int& height) {
    if (screen.renderer) {
        return SDL_GetRendererOutputSize(screen.renderer, &width, &height) == 0;
    }
    SDL_GetWindowSizeInPixels(screen.window, &width, &height);
    return width > 0 && height > 0;
}

// The whole factor for the renderer's enlarged copy, as large as its textures may be.
int textureFactorFor(int width, int height) {
    int factor = sharpFactorFor(width, height, MAX_SHARP_FACTOR);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(screen.renderer, &info) == 0 && info.max_texture_width > 0) {
        while (factor > 1 && (SURFACE_WIDTH * factor > info.max_texture_width ||
                              SURFACE_HEIGHT * factor > info.max_texture_height)) {
            --factor;
        }
    }
    return factor;
}

void prepareSharpTexture(int factor) {
    if (factor == screen.sharpFactor) {
        return;
    }
    if (screen.sharp) {
        SDL_DestroyTexture(screen.sharp);
        screen.sharp = nullptr;
    }
    if (factor > 1) {
        screen.sharp =
            SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                              SURFACE_WIDTH * factor, SURFACE_HEIGHT * factor);
        if (screen.sharp) {
            SDL_SetTextureScaleMode(screen.sharp, SDL_ScaleModeLinear);
        }
    }
    // Enlarged without filtering when it feeds the sharp copy, filtered when shown directly.
    SDL_SetTextureScaleMode(screen.picture,
                            screen.sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    screen.sharpFactor = factor;
}

// True when OpenGL is drawn by the processor (llvmpipe and the like, as under Xvfb): then
// drawing into the window's own X11 image costs a fraction of the processor time.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    if (std::strcmp(info.name, "opengl") != 0 && std::strcmp(info.name, "opengles2") != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) {
        return false;
    }
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = getString(GL_RENDERER_NAME);
    if (!name) {
        return false;
    }
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") ||
           std::strstr(text, "swrast") || std::strstr(text, "Software");
}

void createRenderer() {
    SDL_Renderer* renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && drawsOnTheProcessor(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        // The picture goes straight into the window's image, where its layout is the page's.
        SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
        bool pageLayout = surface && !SDL_MUSTLOCK(surface) &&
                          surface->format->BytesPerPixel == 4 &&
                          surface->format->Rmask == 0xFF0000 &&
                          surface->format->Gmask == 0x00FF00 && surface->format->Bmask == 0x0000FF;
        if (!pageLayout) {
            renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    screen.renderer = renderer;
}

void applyPointer() {
    SDL_ShowCursor(screen.fullScreen ? SDL_DISABLE : SDL_ENABLE);
}

// A window of the largest whole multiple of the page that fits the desktop comfortably.
void windowSize(int& width, int& height) {
    int factor = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (SURFACE_WIDTH * (factor + 1) <= usable.w * 9 / 10 &&
               SURFACE_HEIGHT * (factor + 1) <= usable.h * 9 / 10) {
            ++factor;
        }
    }
    width = SURFACE_WIDTH * factor;
    height = SURFACE_HEIGHT * factor;
}

bool createWindow(bool fullScreen) {
    int width = 0;
    int height = 0;
    windowSize(width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    screen.window = SDL_CreateWindow("Glyph Cave", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
    if (!screen.window) {
        return false;
    }
    screen.fullScreen = fullScreen;
    sdl::placeWithoutWindowManager(screen.window, fullScreen, width, height);
    return true;
}

bool switchMode(bool fullScreen) {
    Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(screen.window, flags) != 0) {
        return false;
    }
    screen.fullScreen = fullScreen;
    int width = 0;
    int height = 0;
    windowSize(width, height);
    sdl::placeWithoutWindowManager(screen.window, fullScreen, width, height);
    return true;
}

// The picture through the renderer, enlarged by a whole factor and then filtered.
void presentWithRenderer(bool everything) {
    PixelSpan changes[BANDS];
    bool anyChange =
        screen.shown && sdl::takeChanges(screen.shown, screen.shownTopLine, changes) > 0;
    if (!everything && !anyChange) {
        return;
    }
    if (!screen.picture && !createPictureTexture()) {
        return;
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(screen.renderer, &width, &height) != 0 || width <= 0 ||
        height <= 0) {
        return;
    }
    Letterbox box = letterboxFor(width, height);
    SDL_Rect target{box.x, box.y, box.width, box.height};

    prepareSharpTexture(textureFactorFor(target.w, target.h));
    SDL_Texture* source = screen.picture;
    if (screen.shown) {
        uploadShownPicture();
        if (screen.sharp && SDL_SetRenderTarget(screen.renderer, screen.sharp) == 0) {
            SDL_RenderCopy(screen.renderer, screen.picture, nullptr, nullptr);
            SDL_SetRenderTarget(screen.renderer, nullptr);
            source = screen.sharp;
        }
    }
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    if (screen.shown) {
        SDL_RenderCopy(screen.renderer, source, nullptr, &target);
    }
    SDL_RenderPresent(screen.renderer);
}

// Where the picture's top-left pixel lies in the window's image (a surface that needs no lock,
// as a window's image on X never does).
uint32_t* surfaceOrigin(SDL_Surface* surface) {
    return static_cast<uint32_t*>(surface->pixels) +
           static_cast<long>(screen.box.y) * (surface->pitch / 4) + screen.box.x;
}

// The picture straight into the window's image: only the output pixels that show a changed
// picture pixel are drawn again, and only their rectangle goes to the display.
void presentOnSurface(bool everything) {
    SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        return;
    }
    // The size is kept apart from the letterbox, whose margins are rounded down.
    if (surface != screen.surface || surface->w != screen.surfaceWidth ||
        surface->h != screen.surfaceHeight) {
        screen.surface = surface;
        screen.surfaceWidth = surface->w;
        screen.surfaceHeight = surface->h;
        screen.box = letterboxFor(surface->w, surface->h);
        sdl::prepareSharpScale(
            scale, screen.box.width, screen.box.height,
            sharpFactorFor(screen.box.width, screen.box.height, MAX_SHARP_FACTOR));
        SDL_FillRect(surface, nullptr, 0);
        everything = true;
    }
    PixelSpan changes[BANDS];
    int count = screen.shown ? sdl::takeChanges(screen.shown, screen.shownTopLine, changes) : 0;
    if (everything) {
        if (screen.shown) {
            sdl::scaleRegion(scale, screen.shown, screen.shownTopLine,
                             {0, 0, scale.width - 1, scale.height - 1}, surfaceOrigin(surface),
                             surface->pitch / 4);
        }
        SDL_UpdateWindowSurface(screen.window);
        return;
    }
    SDL_Rect rects[BANDS];
    int rectCount = 0;
    for (int i = 0; i < count; ++i) {
        PixelSpan span = sdl::outputSpanFor(scale, changes[i]);
        if (span.right < span.left || span.bottom < span.top) {
            continue;
        }
        sdl::scaleRegion(scale, screen.shown, screen.shownTopLine, span, surfaceOrigin(surface),
                         surface->pitch / 4);
        rects[rectCount++] = {screen.box.x + span.left, screen.box.y + span.top,
                              span.right - span.left + 1, span.bottom - span.top + 1};
    }
    if (rectCount > 0) {
        SDL_UpdateWindowSurfaceRects(screen.window, rects, rectCount);
    }
}

void present(bool everything) {
    screen.dirty = false;
    screen.lastPresent = ticksNow();
    if (screen.renderer) {
        presentWithRenderer(everything);
    } else if (screen.window) {
        presentOnSurface(everything);
    }
}

// Without a display (over SSH, in a container) SDL falls back to a driver that shows nothing;
// a game there could only be killed. Honoured when the user asked for it by name.
bool onlyAnInvisibleDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    return (!asked || !*asked) && driver &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void closeDisplay() {
    sdl::closeSound();
    if (sdl::displayLost()) {
        return;  // every call to a server that is gone would end in Xlib's error again
    }
    destroyTextures();
    if (screen.renderer) {
        SDL_DestroyRenderer(screen.renderer);
        screen.renderer = nullptr;
    }
    if (screen.window) {
        SDL_DestroyWindow(screen.window);
        screen.window = nullptr;
    }
    screen.videoReady = false;
    SDL_Quit();
}

}  // namespace

namespace sdl {

bool videoReady() {
    return screen.videoReady;
}

void presentNow() {
    present(true);
}

void presentIfDue() {
    if (screen.dirty && ticksNow() - screen.lastPresent >= screen.refreshTicks) {
        present(false);
    }
}

CellPosition cellUnderPointer(int x, int y) {
    int windowWidth = 0;
    int windowHeight = 0;
    int width = 0;
    int height = 0;
    if (!screen.window || !outputSize(width, height)) {
        return {1, 1};
    }
    SDL_GetWindowSize(screen.window, &windowWidth, &windowHeight);
    // Pointer positions come in window units, which a high-density screen scales.
    if (windowWidth > 0 && windowHeight > 0) {
        x = static_cast<int>(static_cast<long>(x) * width / windowWidth);
        y = static_cast<int>(static_cast<long>(y) * height / windowHeight);
    }
    return cellAt(letterboxFor(width, height), x, y);
}

double secondsUntilPresent() {
    if (!screen.dirty) {
        return -1;
    }
    Uint64 since = ticksNow() - screen.lastPresent;
    if (since >= screen.refreshTicks) {
        return 0;
    }
    return static_cast<double>(screen.refreshTicks - since) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void texturesLost() {
    destroyTextures();
    presentNow();
}

void toggleFullScreen() {
    if (!switchMode(!screen.fullScreen)) {
        return;
    }
    applyPointer();
    presentNow();
}

}  // namespace sdl

void openDisplay(bool fullScreen) {
    static bool started = false;
    if (!started) {
        started = true;
        // Under Xvfb the software renderer is cheapest into a plain X11 image, not through GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        std::string noise;
        screen.videoReady = sdl::startVideo(noise);
        if (!screen.videoReady) {
            std::fprintf(stderr, "%s: no display: %s\n", sdl::programName(), SDL_GetError());
        } else if (onlyAnInvisibleDisplay()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            screen.videoReady = false;
        } else {
            sdl::watchForLostDisplay();
        }
        // Without a display, what the libraries said on the way is noise, unless it is the reason.
        if (screen.videoReady || sdl::videoNoiseIsTheReason()) {
            std::fputs(noise.c_str(), stderr);
        }
        std::atexit(closeDisplay);  // however the program ends, the desktop gets its screen back
    }
    if (!screen.videoReady) {
        return;  // no display at all: the game runs blind
    }
    if (!screen.window) {
        if (!createWindow(fullScreen) && !createWindow(!fullScreen)) {
            std::fprintf(stderr, "%s: no window: %s\n", sdl::programName(), SDL_GetError());
            return;
        }
        createRenderer();
        SDL_DisplayMode mode;
        int index = SDL_GetWindowDisplayIndex(screen.window);
        double hz = DEFAULT_REFRESH_HZ;
        if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
            hz = mode.refresh_rate;
        }
        screen.refreshTicks = static_cast<Uint64>(SDL_GetPerformanceFrequency() / hz);
        SDL_StartTextInput();
    } else if (!switchMode(fullScreen)) {
        switchMode(!fullScreen);
    }
    applyPointer();
    sdl::presentNow();
}

bool displayOpen() {
    return screen.window != nullptr;
}

void showPicture(const uint32_t* pixels, int topLine) {
    screen.shown = pixels;
    screen.shownTopLine = ringTopLine(topLine);
    screen.dirty = true;
}

}  // namespace glyphcave
