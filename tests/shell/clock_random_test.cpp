#include "shell/clock_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

namespace glyphcave {
namespace {

// The standard library's MT19937 with the game's seeding: word 0 the seed, each further word
// the one before times 1664525 plus 1013904223, and index 624 so the first draw regenerates.
std::mt19937 referenceGenerator(uint32_t seed) {
    std::ostringstream state;
    uint32_t word = seed;
    for (int i = 0; i < 624; ++i) {
        state << word << ' ';
        // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on: from seed 0 the
        // second word is 1013904223.
        word = word * 1664525u + 1013904223u;
    }
    state << 624;
    std::mt19937 generator;
    std::istringstream in(state.str());
    in >> generator;
    // A failed read would otherwise show up only as puzzling draw mismatches.
    EXPECT_FALSE(in.fail());
    return generator;
}

struct SeedCase {
    double seed;
    uint32_t lowBits;  // the seed truncated toward zero, modulo 2^32
};

TEST(RandomTest, DrawsMatchAnIndependentMersenneTwister) {
    // Negative seeds wrap after truncation: -5.7 becomes -5, then 2^32 - 5 = 4294967291. 1e20 lies
    // beyond even an unsigned 64-bit integer.
    const SeedCase cases[] = {
        {0, 0},
        {1, 1},
        {12345, 12345},
        {4294967295.0, 4294967295u},
        {4294967296.0, 0},
        {1e12, 3567587328u},
        {1e20, 1661992960u},
        {9223373136366407680.0, 4096},  // 2^63 + 2^40 + 2^12
        {-1, 4294967295u},
        {-5.7, 4294967291u},
        {3.99, 3},
        {123456789.999, 123456789},
        {-1e12, 727379968u},
        {-4294967296.5, 0},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.seed);
        seedRandom(c.seed);
        std::mt19937 reference = referenceGenerator(c.lowBits);
        for (int draw = 0; draw < 1500; ++draw) {  // more than one regeneration of the state
            // Dividing a 32-bit draw by 2^32 is exact in a double, so strict equality holds.
            double expected = reference() / 4294967296.0;
            ASSERT_EQ(randomUnit(), expected) << draw;
        }
    }
}

TEST(RandomTest, AnUnseededSourceDrawsAsIfSeededWithZero) {
    resetRandomForTest();
    // Braces evaluate left to right, keeping the draws in sequence; all three must come before the
    // reseeding below.
    double unseeded[3] = {randomUnit(), randomUnit(), randomUnit()};
    seedRandom(0);
    for (double value : unseeded) {
        EXPECT_EQ(value, randomUnit());
    }
    EXPECT_NE(unseeded[0], unseeded[1]);
}

TEST(RandomTest, ValuesStayBelowOne) {
    seedRandom(7);
    for (int draw = 0; draw < 20000; ++draw) {
        double value = randomUnit();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(RandomTest, SeedsWithoutAnIntegerPartSeedWithZero) {
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    seedRandom(0);
    double fromZero = randomUnit();
    for (double seed : odd) {
        // Reseeding restarts the sequence, so every pass compares a first draw.
        seedRandom(seed);
        EXPECT_EQ(randomUnit(), fromZero) << seed;
    }
}

}  // namespace
}  // namespace glyphcave

namespace glyphcave {
namespace {

// A source put back from its seed and its count of draws goes on as the drawn one does, at
// every place in and between the blocks of 624 words.
TEST(RandomTest, ASourcePutBackFromItsSeedAndDrawsGoesOnTheSame) {
    for (uint64_t draws : {0ull, 1ull, 623ull, 624ull, 625ull, 1247ull, 1248ull, 5000ull}) {
        seedRandom(4711);
        for (uint64_t i = 0; i < draws; ++i) {
            randomUnit();
        }
        EXPECT_EQ(randomSource.draws, draws);
        EXPECT_EQ(randomSource.seedWord, 4711u);
        std::vector<double> drawn;
        for (int i = 0; i < 700; ++i) {
            drawn.push_back(randomUnit());
        }
        seedRandomAfter(4711, draws);
        EXPECT_EQ(randomSource.draws, draws);
        for (int i = 0; i < 700; ++i) {
            ASSERT_EQ(randomUnit(), drawn[static_cast<size_t>(i)]) << draws << " then " << i;
        }
    }
    resetRandomForTest();
}

}  // namespace
}  // namespace glyphcave
