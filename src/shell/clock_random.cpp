// The game clock and MT19937 with its linear-congruential seeding.
#include "shell/clock_random.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/play_input.h"

namespace glyphcave {

// Until seeded, the source stands as if seeded with 0: all-zero words would give 0 forever.
RandomSource randomSource = {{}, MT_WORDS + 1, 0, 0};

namespace {

constexpr int MT_SHIFT = 397;
constexpr uint32_t MT_MATRIX = 0x9908B0DFu;

void regenerate() {
    uint32_t* w = randomSource.words;
    for (int i = 0; i < MT_WORDS; ++i) {
        uint32_t y = (w[i] & 0x80000000u) | (w[(i + 1) % MT_WORDS] & 0x7FFFFFFFu);
        w[i] = w[(i + MT_SHIFT) % MT_WORDS] ^ (y >> 1) ^ ((y & 1u) ? MT_MATRIX : 0u);
    }
    randomSource.next = 0;
}

}  // namespace

double secondsNow() {
    return playClock();
}

void seedRandom(double seed) {
    double truncated = std::trunc(seed);
    uint32_t low = 0;
    if (std::isfinite(truncated)) {
        // The low 32 bits of the integer value, also for values beyond 64 bits.
        double wrapped = std::fmod(truncated, 4294967296.0);
        if (wrapped < 0) {
            wrapped += 4294967296.0;
        }
        low = static_cast<uint32_t>(wrapped);
    }
    randomSource.words[0] = low;
    for (int i = 1; i < MT_WORDS; ++i) {
        randomSource.words[i] = randomSource.words[i - 1] * 1664525u + 1013904223u;
    }
    randomSource.next = MT_WORDS;
    randomSource.seedWord = low;
    randomSource.draws = 0;
}

void seedRandomAfter(uint32_t seedWord, uint64_t draws) {
    seedRandom(seedWord);
    // Whole blocks are regenerated without tempering a word of them.
    while (draws > 0) {
        if (randomSource.next >= MT_WORDS) {
            regenerate();
        }
        const uint64_t left = static_cast<uint64_t>(MT_WORDS - randomSource.next);
        const uint64_t taken = draws < left ? draws : left;
        randomSource.next += static_cast<int>(taken);
        randomSource.draws += taken;
        draws -= taken;
    }
}

double randomUnit() {
    if (randomSource.next > MT_WORDS) {
        seedRandom(0);
    }
    if (randomSource.next >= MT_WORDS) {
        regenerate();
    }
    ++randomSource.draws;
    uint32_t y = randomSource.words[randomSource.next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y / 4294967296.0;
}

void resetRandomForTest() {
    randomSource = {{}, MT_WORDS + 1, 0, 0};
}

}  // namespace glyphcave
