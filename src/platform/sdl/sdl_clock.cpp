// The SDL backend's clock: the performance counter, and a seed that differs from run to run.
#include <SDL.h>

#include <ctime>

#include "platform/platform.h"

namespace glyphcave {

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

}  // namespace glyphcave
