// seeded_random.h -- seeded streams of numbers for the map tools and the editor's figures:
// splitmix64, the same numbers on every compiler
#pragma once

#include <cstdint>

namespace glyphcave {

// One stream of numbers; its owner seeds it and draws from it.
struct Random {
    uint64_t state;
};

inline uint64_t nextRandom(Random& random) {
    uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A stream of its own for each (seed, stream, index), so that one level's draws never shift
// another's.
inline Random seededRandom(uint64_t seed, uint64_t stream, uint64_t index) {
    Random random{seed};
    random.state = nextRandom(random) ^ (stream * 0xD1B54A32D192ED03ull);
    random.state = nextRandom(random) ^ (index * 0xABC98388FB8FAC03ull);
    nextRandom(random);
    return random;
}

// 0..count-1, each equally likely (to 2^-32); 0 when count is below 2.
inline int randomBelow(Random& random, int count) {
    if (count <= 1) {
        return 0;
    }
    return static_cast<int>(((nextRandom(random) >> 32) * static_cast<uint64_t>(count)) >> 32);
}

inline bool randomChance(Random& random, double probability) {
    return static_cast<double>(nextRandom(random) >> 11) * 0x1.0p-53 < probability;
}

}  // namespace glyphcave
