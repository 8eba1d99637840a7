// The SDL backend's sound: the beep, a short square tone with soft edges.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    SDL_AudioDeviceID device = 0;
    int16_t tone[TONE_SAMPLES_MAX] = {};
    Uint32 toneBytes = 0;
};

Sound sound;

}  // namespace

namespace sdl {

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

void closeSound() {
    if (sound.device != 0) {
        SDL_CloseAudioDevice(sound.device);
        sound.device = 0;
    }
}

}  // namespace sdl

void beep() {
    // A beep already waiting to be played is enough; a burst of them must not pile up.
    if (sound.device != 0 && SDL_GetQueuedAudioSize(sound.device) < sound.toneBytes) {
        SDL_QueueAudio(sound.device, sound.tone, sound.toneBytes);
    }
}

}  // namespace glyphcave
