// The SDL2 backend: a sharp 4:3 picture on the desktop, keys by position, a beep, and the map
// editor started beside the game.
#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/code_page_437.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keys.h"

extern char** environ;

namespace glyphcave {
namespace {

constexpr double DEFAULT_REFRESH_HZ = 60;
constexpr int MAX_SHARP_FACTOR = 6;
constexpr int EVENT_QUEUE_SIZE = 256;
// Room kept free before taking another SDL event: one text input carries up to 32 bytes.
constexpr int EVENT_ROOM = 40;
constexpr Uint32 FOCUS_WAIT_MS = 10;
// The game asks for events in tight loops; asking the X server more often than this costs a core.
constexpr double PUMP_SECONDS = 0.00025;

constexpr int TONE_HZ = 800;
constexpr double TONE_SECONDS = 0.1;
constexpr int MAX_AUDIO_RATE = 192000;
constexpr int TONE_SAMPLES_MAX = static_cast<int>(MAX_AUDIO_RATE * TONE_SECONDS);
constexpr double TONE_AMPLITUDE = 6000;

// The window and everything shown in it. Set up by openDisplay, kept for the whole run.
struct Screen {
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;  // the 800 x 600 page as the game drew it
    SDL_Texture* sharp = nullptr;    // the page enlarged by a whole factor without filtering
    int sharpFactor = 0;
    bool fullScreen = false;
    const uint32_t* shown = nullptr;
    bool dirty = false;
    Uint64 lastPresent = 0;
    Uint64 refreshTicks = 0;  // performance-counter ticks between two presents
};

// Keyboard events waiting for the game, and what the window's focus allows.
struct Keys {
    KeyEvent queue[EVENT_QUEUE_SIZE];
    int start = 0;
    int count = 0;
    Uint64 lastPump = 0;
    Uint64 pumpTicks = 0;
    bool hadFocus = false;
    bool focusLost = false;
    bool swallowed[SDL_NUM_SCANCODES] = {};             // keys whose press toggled full screen
    SDL_Scancode keypadPending = SDL_SCANCODE_UNKNOWN;  // a keypad digit not yet typed
};

struct Sound {
    SDL_AudioDeviceID device = 0;
    int16_t tone[TONE_SAMPLES_MAX] = {};
    Uint32 toneBytes = 0;
};

Screen screen;
Keys keys;
Sound sound;

Uint64 ticksNow() {
    return SDL_GetPerformanceCounter();
}

void pushEvent(KeyEventKind kind, uint8_t code) {
    if (keys.count == EVENT_QUEUE_SIZE) {
        return;
    }
    keys.queue[(keys.start + keys.count) % EVENT_QUEUE_SIZE] = {kind, code};
    ++keys.count;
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

bool createPictureTexture() {
    // RGB888 is the page's own 0x00RRGGBB layout: the upload is a plain copy.
    screen.picture = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, SURFACE_WIDTH, SURFACE_HEIGHT);
    return screen.picture != nullptr;
}

// The whole factor the page is enlarged by before the final, filtered scaling: the smallest
// one at least as large as the final size, so the last step only ever shrinks a little.
int sharpFactorFor(int width, int height) {
    double scale = std::min(static_cast<double>(width) / SURFACE_WIDTH,
                            static_cast<double>(height) / SURFACE_HEIGHT);
    int factor = std::clamp(static_cast<int>(std::ceil(scale - 1e-9)), 1, MAX_SHARP_FACTOR);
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

void presentNow() {
    screen.dirty = false;
    screen.lastPresent = ticksNow();
    if (!screen.renderer) {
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
    // Largest 4:3 rectangle that fits, centred on black.
    SDL_Rect target;
    if (width * SURFACE_HEIGHT >= height * SURFACE_WIDTH) {
        target.h = height;
        target.w = height * SURFACE_WIDTH / SURFACE_HEIGHT;
    } else {
        target.w = width;
        target.h = width * SURFACE_HEIGHT / SURFACE_WIDTH;
    }
    target.x = (width - target.w) / 2;
    target.y = (height - target.h) / 2;

    prepareSharpTexture(sharpFactorFor(target.w, target.h));
    SDL_Texture* source = screen.picture;
    if (screen.shown) {
        SDL_UpdateTexture(screen.picture, nullptr, screen.shown, SURFACE_WIDTH * 4);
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

void presentIfDue() {
    if (screen.dirty && ticksNow() - screen.lastPresent >= screen.refreshTicks) {
        presentNow();
    }
}

// True when OpenGL is drawn by the processor (llvmpipe and the like, as under Xvfb): then the
// plain software renderer into the window's own X11 image costs a tenth of the processor time.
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
        renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_SOFTWARE);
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
    return true;
}

bool switchMode(bool fullScreen) {
    Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(screen.window, flags) != 0) {
        return false;
    }
    screen.fullScreen = fullScreen;
    return true;
}

void openSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    sound.device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (sound.device == 0) {
        return;
    }
    int samples = std::min(TONE_SAMPLES_MAX, static_cast<int>(obtained.freq * TONE_SECONDS));
    int fade = std::max(1, samples / 20);  // soft edges, so the tone does not click
    for (int i = 0; i < samples; ++i) {
        double phase = std::fmod(static_cast<double>(i) * TONE_HZ / obtained.freq, 1.0);
        double edge = std::min(
            {1.0, static_cast<double>(i) / fade, static_cast<double>(samples - 1 - i) / fade});
        sound.tone[i] = static_cast<int16_t>((phase < 0.5 ? 1 : -1) * TONE_AMPLITUDE * edge);
    }
    sound.toneBytes = static_cast<Uint32>(samples * sizeof(int16_t));
    SDL_PauseAudioDevice(sound.device, 0);
}

void closeDisplay() {
    if (sound.device != 0) {
        SDL_CloseAudioDevice(sound.device);
        sound.device = 0;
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

// The game's files are always written whole (temporary file, then rename), so ending here is safe.
[[noreturn]] void quitProgram() {
    std::exit(0);
}

// Text input arrives as UTF-8: every character that code page 437 has becomes a typed byte.
void typeText(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t length = std::strlen(text);
    size_t i = 0;
    while (i < length) {
        unsigned char lead = bytes[i];
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= length) {
            ++i;
            continue;
        }
        char32_t character = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra && valid; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            character = (character << 6) | (bytes[i + k] & 0x3F);
        }
        i += valid ? static_cast<size_t>(extra) + 1 : 1;
        // Glyphs 1..31 would read as control codes (a typed ♪ as Enter): dropped.
        int code = valid ? cp437FromUnicode(character) : -1;
        if (code >= 32) {
            pushEvent(KeyEventKind::TYPED_BYTE, static_cast<uint8_t>(code));
        }
    }
}

void flushKeypadPending() {
    if (keys.keypadPending != SDL_SCANCODE_UNKNOWN) {
        pushEvent(KeyEventKind::TYPED_KEY, sdl::pcScanCode(keys.keypadPending));
        keys.keypadPending = SDL_SCANCODE_UNKNOWN;
    }
}

void toggleFullScreen() {
    if (!switchMode(!screen.fullScreen)) {
        return;
    }
    applyPointer();
    presentNow();
}

void keyPressed(const SDL_KeyboardEvent& key) {
    SDL_Scancode position = key.keysym.scancode;
    if (position < 0 || position >= SDL_NUM_SCANCODES) {
        return;
    }
    bool enter = position == SDL_SCANCODE_RETURN || position == SDL_SCANCODE_KP_ENTER;
    if (enter && (key.keysym.mod & KMOD_ALT) && !key.repeat) {
        keys.swallowed[position] = true;
        toggleFullScreen();
        return;
    }
    if (keys.swallowed[position]) {
        return;  // the repeats of Alt+Enter
    }
    uint8_t scan = sdl::pcScanCode(position);
    if (scan == sdl::NO_SCAN_CODE) {
        return;
    }
    if (!key.repeat) {
        pushEvent(KeyEventKind::KEY_DOWN, scan);
    }
    switch (sdl::typedBySelf(position)) {
        case sdl::TypedBySelf::BYTE:
            pushEvent(KeyEventKind::TYPED_BYTE, sdl::controlByte(position));
            break;
        case sdl::TypedBySelf::KEY:
            pushEvent(KeyEventKind::TYPED_KEY, scan);
            break;
        case sdl::TypedBySelf::KEY_OR_TEXT:
            // SDL sends the digit's text right behind its key press, from the same X event.
            keys.keypadPending = position;
            break;
        case sdl::TypedBySelf::NOTHING:
            break;
    }
}

void keyReleased(const SDL_KeyboardEvent& key) {
    SDL_Scancode position = key.keysym.scancode;
    if (position < 0 || position >= SDL_NUM_SCANCODES) {
        return;
    }
    if (keys.swallowed[position]) {
        keys.swallowed[position] = false;
        return;
    }
    uint8_t scan = sdl::pcScanCode(position);
    if (scan != sdl::NO_SCAN_CODE) {
        pushEvent(KeyEventKind::KEY_UP, scan);
    }
}

void windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            keys.hadFocus = true;
            keys.focusLost = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pushEvent(KeyEventKind::ALL_KEYS_UP, 0);
            // Before the window first had focus (Xvfb without a window manager may never give
            // it), a loss means nothing and the game must not stand still.
            keys.focusLost = keys.hadFocus;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            presentNow();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitProgram();
        default:
            break;
    }
}

void handleEvent(const SDL_Event& event) {
    if (event.type != SDL_TEXTINPUT) {
        flushKeypadPending();
    }
    switch (event.type) {
        case SDL_QUIT:
            quitProgram();
        case SDL_KEYDOWN:
            keyPressed(event.key);
            break;
        case SDL_KEYUP:
            keyReleased(event.key);
            break;
        case SDL_TEXTINPUT:
            keys.keypadPending = SDL_SCANCODE_UNKNOWN;
            typeText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
            presentNow();
            break;
        case SDL_RENDER_DEVICE_RESET:
            destroyTextures();
            presentNow();
            break;
        default:
            break;
    }
}

void pumpEvents() {
    SDL_Event event;
    while (keys.count <= EVENT_QUEUE_SIZE - EVENT_ROOM && SDL_PollEvent(&event)) {
        handleEvent(event);
    }
    flushKeypadPending();
}

}  // namespace

void openDisplay(bool fullScreen) {
    static bool started = false;
    if (!started) {
        started = true;
        // Under Xvfb the software renderer is cheapest into a plain X11 image, not through GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        keys.pumpTicks = static_cast<Uint64>(SDL_GetPerformanceFrequency() * PUMP_SECONDS);
        screen.videoReady = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!screen.videoReady) {
            std::fprintf(stderr, "glyphcave: no display: %s\n", SDL_GetError());
        }
        std::atexit(closeDisplay);  // however the program ends, the desktop gets its screen back
        openSound();
    }
    if (!screen.videoReady) {
        return;  // no display at all: the game runs blind
    }
    if (!screen.window) {
        if (!createWindow(fullScreen) && !createWindow(!fullScreen)) {
            std::fprintf(stderr, "glyphcave: no window: %s\n", SDL_GetError());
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
    presentNow();
}

bool displayOpen() {
    return screen.window != nullptr;
}

void showPicture(const uint32_t* pixels) {
    screen.shown = pixels;
    screen.dirty = true;
}

bool nextKeyEvent(KeyEvent& event) {
    if (!screen.videoReady) {
        return false;
    }
    if (keys.count == 0 && ticksNow() - keys.lastPump >= keys.pumpTicks) {
        pumpEvents();
        keys.lastPump = ticksNow();
    }
    presentIfDue();
    // The game stands still while the window has no focus, showing what it last drew.
    while (keys.count == 0 && keys.focusLost) {
        SDL_Event waited;
        if (SDL_WaitEventTimeout(&waited, FOCUS_WAIT_MS)) {
            handleEvent(waited);
            pumpEvents();
        }
        presentIfDue();
    }
    if (keys.count == 0) {
        return false;
    }
    event = keys.queue[keys.start];
    keys.start = (keys.start + 1) % EVENT_QUEUE_SIZE;
    --keys.count;
    return true;
}

double clockSeconds() {
    static const Uint64 first = SDL_GetPerformanceCounter();
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter() - first) / frequency;
}

double seedSeconds() {
    // The counter's raw ticks change every run; kept below 2^52 so the double holds them exactly.
    constexpr Uint64 EXACT = Uint64{1} << 52;
    return static_cast<double>(SDL_GetPerformanceCounter() % EXACT) +
           static_cast<double>(std::time(nullptr));
}

void idleBriefly() {
    if (screen.videoReady) {
        presentIfDue();
    }
    SDL_Delay(1);
}

void beep() {
    // A beep already waiting to be played is enough; a burst of them must not pile up.
    if (sound.device != 0 && SDL_GetQueuedAudioSize(sound.device) < sound.toneBytes) {
        SDL_QueueAudio(sound.device, sound.tone, sound.toneBytes);
    }
}

int runAndWait(const char* path) {
    if (!path || !*path) {
        return -1;
    }
    // The child reports a failed exec through this pipe; a successful exec closes it unwritten.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return -1;
    }
    char emptyArgument[] = "";
    char* arguments[] = {const_cast<char*>(path), emptyArgument, nullptr};
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (child == 0) {
        close(report[0]);
        execve(path, arguments, environ);  // no search path: relative to the working directory
        int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (got > 0) {
        return -1;
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace glyphcave
