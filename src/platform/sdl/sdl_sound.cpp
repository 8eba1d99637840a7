// The SDL backend's sound: the beep, a short square tone with soft edges. The audio device is
// opened by the first beep, so a game that never beeps never touches the sound system.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/platform.h"
#include "platform/sdl/sdl_shared.h"

namespace glyphcave {
namespace {

constexpr int TONE_HZ = 800;
constexpr double TONE_SECONDS = 0.1;
constexpr int MAX_AUDIO_RATE = 192000;
constexpr int TONE_SAMPLES_MAX = static_cast<int>(MAX_AUDIO_RATE * TONE_SECONDS);
constexpr double TONE_AMPLITUDE = 6000;

// The audio device and the tone made for its rate. Set up once, closed at exit.
struct Sound {
    bool tried = false;  // the first beep tries to open the device, once
    SDL_AudioDeviceID device = 0;
    int16_t tone[TONE_SAMPLES_MAX] = {};
    Uint32 toneBytes = 0;
};

Sound sound;

// Without a sound card ALSA prints a page of complaints on the standard error stream, and the
// game is simply silent: the stream points at /dev/null while the device opens. Returns the
// saved stream for restoreStandardError, or -1 when nothing was changed.
int muteStandardError() {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || quiet < 0 || dup2(quiet, STDERR_FILENO) < 0) {
        if (quiet >= 0) {
            close(quiet);
        }
        if (saved >= 0) {
            close(saved);
        }
        return -1;
    }
    close(quiet);
    return saved;
}

void restoreStandardError(int saved) {
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

bool openDevice(SDL_AudioSpec& obtained) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    sound.device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    return sound.device != 0;
}

void openSound() {
    sound.tried = true;
    SDL_AudioSpec obtained{};
    int saved = muteStandardError();
    bool opened = openDevice(obtained);
    restoreStandardError(saved);
    if (!opened) {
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

}  // namespace

namespace sdl {

void closeSound() {
    if (sound.device != 0) {
        SDL_CloseAudioDevice(sound.device);
        sound.device = 0;
    }
}

}  // namespace sdl

void beep() {
    if (!sound.tried) {
        openSound();
    }
    // A beep already waiting to be played is enough; a burst of them must not pile up.
    if (sound.device != 0 && SDL_GetQueuedAudioSize(sound.device) < sound.toneBytes) {
        SDL_QueueAudio(sound.device, sound.tone, sound.toneBytes);
    }
}

}  // namespace glyphcave
