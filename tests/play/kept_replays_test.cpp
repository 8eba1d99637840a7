// The recorded games kept beside this test play to the same pictures and the same end on every
// build: a rule change that changes how one goes fails here, and moves the rules version on.
// GLYPHCAVE_REMAKE_REPLAYS=1 records them anew and writes what they show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "play/cave_bot.h"
#include "play/game_loop.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"
#include "support/play_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

const std::string HERE = std::string(TEST_SOURCE_DIR) + "/play/replays/";

std::vector<uint8_t> bytesOf(const std::string& path) {
    const std::string text = test::readFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// FNV-1a over the shown picture's words, chained over every picture a pass shows.
uint64_t chain(uint64_t sum, const uint32_t* pixels) {
    for (int i = 0; i < SURFACE_PIXELS; ++i) {
        sum = (sum ^ pixels[i]) * 0x100000001B3ull;
    }
    return sum;
}

// What a replay shows, pass by pass, and where it ends, as one line.
std::string watched(const Replay& replay, const std::vector<uint8_t>& map) {
    uint64_t sum = 0xCBF29CE484222325ull;
    int passes = 0;
    for (size_t part = 0; part < replay.segments.size(); ++part) {
        startReplayedPart(replay, static_cast<int>(part), map, true);
        int shows = -1;
        bool goesOn = true;
        while (goesOn) {
            goesOn = playPass();
            ++passes;
            if (headless::showCount() != shows) {
                shows = headless::showCount();
                sum = chain(sum, pagePicture(0));
            }
        }
        stopRecordingOrReplaying();
    }
    char line[200];
    std::snprintf(line, sizeof line, "passes=%d pictures=%016llx ", passes,
                  static_cast<unsigned long long>(sum));
    return line + playBackReplay(replay, map).message;
}

struct KeptGame {
    const char* name;
    const char* map;
    uint32_t seed;
};
// The bot on the tutorial and on the default cave, a careful and a wasteful player.
constexpr KeptGame KEPT[] = {
    {"tutorial-careful", "maps/tutorial.map", 7},
    {"default-wasteful", "data/default.map", 11},
};

struct KeptReplayTest : test::PlayTest {};

TEST_F(KeptReplayTest, EveryKeptGamePlaysToTheSamePicturesAndEnd) {
    const bool remake = std::getenv("GLYPHCAVE_REMAKE_REPLAYS") != nullptr;
    prepareReplayPlayback();
    for (const KeptGame& kept : KEPT) {
        const std::vector<uint8_t> map = bytesOf(std::string(PROJECT_SOURCE_DIR) + "/" + kept.map);
        const std::string replayPath = HERE + kept.name + ".replay";
        const std::string seenPath = HERE + kept.name + ".seen";
        if (remake) {
            const bool wasteful = std::string(kept.name).find("wasteful") != std::string::npos;
            const Replay made = recordBotGame(map, kept.map, kept.seed,
                                              wasteful ? WASTEFUL_PLAYER : CAREFUL_PLAYER, 60);
            const std::vector<uint8_t> bytes = replayBytes(made);
            test::writeFile(replayPath, std::string(bytes.begin(), bytes.end()));
        }
        Replay replay;
        std::string error;
        ASSERT_TRUE(readReplay(bytesOf(replayPath), replay, error)) << kept.name << ": " << error;
        const std::string seen = watched(replay, map);
        if (remake) {
            test::writeFile(seenPath, seen + "\n");
        }
        EXPECT_EQ(seen + "\n", test::readFile(seenPath)) << kept.name;
        EXPECT_EQ(playBackReplay(replay, map).outcome, PlaybackOutcome::PLAYED) << kept.name;
    }
}

}  // namespace
}  // namespace glyphcave
