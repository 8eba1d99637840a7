// Replays: how long verifying a long game takes, and how big its file is, per hour of play. The
// game is the cave bot's on the tutorial, recorded as a player's game is.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "play/cave_bot.h"
#include "play/game_state.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "records/saved_game.h"
#include "shell/text_screen.h"

namespace glyphcave {
namespace {

struct LongGame {
    std::vector<uint8_t> map;
    Replay replay;
};

// The longest of a dozen games of the bot on the tutorial, each from level 1 with a seed of its
// own. (The bot does not get through every level of the tutorial: it gives up a level it has not
// left after five minutes, which ends the game.)
const LongGame& longGame() {
    static LongGame game = [] {
        LongGame made;
        std::ifstream file(std::string(PROJECT_SOURCE_DIR) + "/maps/tutorial.map",
                           std::ios::binary);
        made.map.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        resetTextScreenForTest();
        prepareReplayPlayback();
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            Replay replay = recordBotGame(made.map, "maps/tutorial.map", seed, TIRELESS_PLAYER);
            const bool longer = made.replay.segments.empty() ||
                                replay.segments[0].endMs > made.replay.segments[0].endMs;
            if (longer) {
                made.replay = std::move(replay);
            }
        }
        return made;
    }();
    return game;
}

void BM_VerifyALongGame(benchmark::State& state) {
    const LongGame& game = longGame();
    PlaybackResult result{};
    for (auto _ : state) {
        result = playBackReplay(game.replay, game.map);
    }
    double minutes = 0;
    for (const ReplaySegment& part : game.replay.segments) {
        minutes += static_cast<double>(part.endMs - part.startMs) / 60000;
    }
    const double bytes = static_cast<double>(replayBytes(game.replay).size());
    state.counters["played"] = result.outcome == PlaybackOutcome::PLAYED ? 1 : 0;
    state.counters["level"] = game.replay.endLevel;
    state.counters["minutes"] = minutes;
    // Hours of play verified per second of CPU: 1000 / this is the milliseconds an hour takes.
    state.counters["hours/s"] =
        benchmark::Counter(minutes / 60, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = bytes;
    state.counters["KB/hour"] = bytes / 1024 / minutes * 60;
}
BENCHMARK(BM_VerifyALongGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace glyphcave
