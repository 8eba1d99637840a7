#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "play_script.h"
#include "support/level_builder.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

// The soak runs GLYPHCAVE_SOAK_PASSES passes (50000 unless told; a million for the full soak)
// or GLYPHCAVE_SOAK_SECONDS seconds (60 unless told), whichever ends first.
long soakSetting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atol(value) : fallback;
}

struct SoakTest : test::ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        passes = soakSetting("GLYPHCAVE_SOAK_PASSES", 50000);
        until = std::chrono::steady_clock::now() +
                std::chrono::seconds(soakSetting("GLYPHCAVE_SOAK_SECONDS", 60));
    }

    // Plays random scripts of keys and clock steps on the maps `nextMap` makes, checking every
    // rule of play after every pass, until the passes or the time run out.
    template <typename MapMaker>
    void soak(MapMaker nextMap) {
        std::mt19937 random(6);
        std::vector<uint8_t> script(1 << 14);
        long played = 0;
        int games = 0;
        while (played < passes && std::chrono::steady_clock::now() < until) {
            test::resetGame(random());
            for (uint8_t& byte : script) {
                byte = static_cast<uint8_t>(random());
            }
            fuzz::FuzzInput input = fuzz::fuzzInput(script.data(), script.size());
            std::vector<uint8_t> file = nextMap(input);
            loadMapBytes(file.data(), file.size());
            ASSERT_EQ(fuzz::brokenMapLoad(file), nullptr);
            setPages(1, 0);
            long run = 0;
            // Sight on floor in row 0 scrolls the page a hundred times per redraw, which the
            // sanitizers make slow: a limit on that work keeps every session short.
            const char* broken =
                fuzz::playScript(input, file, std::min(passes - played, 20000L), 3000, run);
            ASSERT_EQ(broken, nullptr)
                << (broken ? broken : "") << ": session " << games << ", pass " << played + run;
            played += run;
            ++games;
        }
        std::printf("%ld passes in %d sessions\n", played, games);
        EXPECT_GT(played, 0);
    }

    long passes = 0;
    std::chrono::steady_clock::time_point until;
};

TEST_F(SoakTest, RandomKeysOnRandomMaps) {
    soak([](fuzz::FuzzInput& input) { return fuzz::mapFromInput(input); });
}

TEST_F(SoakTest, RandomKeysOnTheDefaultCave) {
    const std::filesystem::path cave =
        std::filesystem::path(PROJECT_SOURCE_DIR) / "data/default.map";
    if (!std::filesystem::exists(cave)) {
        GTEST_SKIP() << "no default cave yet";
    }
    std::ifstream in(cave, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    soak([&](fuzz::FuzzInput&) { return file; });
}

}  // namespace
}  // namespace glyphcave
