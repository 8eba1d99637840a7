// clock_random.h -- the game clock and the random source of enemy placement
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int MT_WORDS = 624;

// Mersenne Twister MT19937 state. Seeded once by start-up; drawn from by enemy placement.
struct RandomSource {
    uint32_t words[MT_WORDS];
    int next;  // index of the next word to temper; MT_WORDS: regenerate first; above: unseeded
    // The low 32 bits it was last seeded with, and the values drawn since: a replay puts the
    // source back from these two.
    uint32_t seedWord;
    uint64_t draws;
};
extern RandomSource randomSource;

// Seconds on the game clock, which starts near zero when the program starts, so that due
// times kept in single precision stay fine-grained however long the machine has been up; in play,
// the clock of the input point (play_input.h).
double secondsNow();
// Seeds from a double: truncated toward zero, low 32 bits. Word i = word(i-1) * 1664525 +
// 1013904223, and the first draw regenerates the whole state.
void seedRandom(double seed);
// The next value in [0, 1): a 32-bit output divided by 2^32. Unseeded, as if seeded with 0.
double randomUnit();

// Seeds with `seedWord` and draws `draws` values, fast: the source as it stood after them.
void seedRandomAfter(uint32_t seedWord, uint64_t draws);

// Tests only: back to unseeded.
void resetRandomForTest();

}  // namespace glyphcave
