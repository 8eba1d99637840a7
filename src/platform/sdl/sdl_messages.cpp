// The backend's own lines on stderr, and the lines of the libraries under SDL kept off it while
// they are not the player's business.
#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_shared.h"

namespace glyphcave::sdl {

namespace {

// A Wayland display was asked for: then what its library says is why none opened.
bool waylandAsked() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (wayland && *wayland) || (driver && std::strstr(driver, "wayland"));
}

}  // namespace

const char* programName() {
    static std::string name;
    if (name.empty()) {
        name = program_invocation_short_name;
        if (name.size() > 4 && name.ends_with(".exe")) {
            name.resize(name.size() - 4);
        }
    }
    return name.c_str();
}

bool startVideo(std::string& noise) {
    // The libraries write straight to the descriptor (the Wayland client's "XDG_RUNTIME_DIR not
    // set" where there is no display at all), so the descriptor is what is held back.
    noise.clear();
    std::fflush(stderr);
    const int held = memfd_create("sdl-video-start", MFD_CLOEXEC);
    const int saved = held >= 0 ? dup(STDERR_FILENO) : -1;
    if (saved >= 0) {
        dup2(held, STDERR_FILENO);
    }
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        char chunk[4096];
        ssize_t got;
        off_t at = 0;
        while ((got = pread(held, chunk, sizeof chunk, at)) > 0) {
            noise.append(chunk, static_cast<size_t>(got));
            at += got;
        }
    }
    if (held >= 0) {
        close(held);
    }
    return started;
}

bool videoNoiseIsTheReason() {
    return waylandAsked();
}

}  // namespace glyphcave::sdl
