#include "cave_bot/cave_bot_trials.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "play/game_state.h"

namespace glyphcave::tools {

namespace {

constexpr int PLAYED_LEVELS = LAST_LEVEL - FIRST_LEVEL + 1;

// What every play leaves behind, in one block that the worker processes share with the parent.
struct RunResult {
    int levelsCleared;
    BotEnd end;
};
struct Results {
    BotLevelResult* plays;  // [level - 1][seed]
    int* whipsAtStart;
    WaitingResult* waits;  // [level - 1][seed]
    RunResult* runs;
    RunResult* wastefulRuns;
};

// Every game starts from the map file, as map selection loads it before each game: the player
// positions of the last game are gone.
void reloadMap(const MapImage& image) {
    loadMapBytes(image.bytes.data(), image.bytes.size());
}

RunResult playRun(const MapImage& image, const BotStyle& style, uint32_t seed) {
    reloadMap(image);
    startBotGame(seed);
    RunResult run{0, BotEnd::TIMED_OUT};
    for (;;) {
        const BotLevelResult level = playBotLevel(style);
        if (level.end != BotEnd::CLEARED) {
            run.end = level.end;
            run.levelsCleared += level.end == BotEnd::FINISHED_GAME;
            return run;
        }
        ++run.levelsCleared;
    }
}

// The plays, waits and runs whose index is `worker` modulo `workers`.
void playShare(const MapImage& image, const TrialPlan& plan, int worker, int workers,
               const Results& results) {
    prepareBotPlay();
    for (int seed = worker; seed < plan.seeds; seed += workers) {
        int whips = START_WHIPS;
        for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
            const size_t at = static_cast<size_t>((level - 1) * plan.seeds + seed);
            reloadMap(image);
            startBotLevel(level, whips, botSeed(BotPurpose::LEVEL_PLAY, level, seed));
            results.whipsAtStart[at] = whips;
            results.plays[at] = playBotLevel(CAREFUL_PLAYER);
            // A player caught here would try again with what he brought.
            if (botCleared(results.plays[at].end)) {
                whips = results.plays[at].whipsLeft;
            }
        }
    }
    for (int seed = worker; seed < plan.waitingSeeds; seed += workers) {
        for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
            reloadMap(image);
            startBotLevel(level, START_WHIPS, botSeed(BotPurpose::WAITING, level, seed));
            results.waits[(level - 1) * plan.waitingSeeds + seed] = waitAtStart(WAITING_SECONDS);
        }
    }
    for (int run = worker; run < plan.runs; run += workers) {
        results.runs[run] = playRun(image, CAREFUL_PLAYER, botSeed(BotPurpose::RUN, 0, run));
    }
    for (int run = worker; run < plan.wastefulRuns; run += workers) {
        results.wastefulRuns[run] =
            playRun(image, WASTEFUL_PLAYER, botSeed(BotPurpose::WASTEFUL_RUN, 0, run));
    }
    endBotPlay();
}

LevelFigures levelFigures(const Results& results, const TrialPlan& plan, int level) {
    LevelFigures figures{};
    figures.plays = plan.seeds;
    std::vector<double> seconds, steps;
    double whipsAtStart = 0, spent = 0, gained = 0;
    for (int seed = 0; seed < plan.seeds; ++seed) {
        const size_t at = static_cast<size_t>((level - 1) * plan.seeds + seed);
        const BotLevelResult& play = results.plays[at];
        ++figures.ends[static_cast<size_t>(play.end)];
        if (botCleared(play.end)) {
            ++figures.cleared;
            seconds.push_back(play.seconds);
            steps.push_back(play.steps);
        }
        whipsAtStart += results.whipsAtStart[at];
        spent += play.whipsSpent;
        gained += play.whipsGained;
    }
    const double plays = std::max(plan.seeds, 1);
    figures.medianSeconds = botMedian(seconds);
    figures.medianSteps = botMedian(steps);
    figures.meanWhipsAtStart = whipsAtStart / plays;
    figures.meanWhipsSpent = spent / plays;
    figures.meanWhipsGained = gained / plays;
    double arrivals = 0;
    figures.firstArrival = WAITING_SECONDS + 1;
    for (int seed = 0; seed < plan.waitingSeeds; ++seed) {
        const WaitingResult& wait = results.waits[(level - 1) * plan.waitingSeeds + seed];
        arrivals += wait.arrivals;
        figures.firstArrival = std::min(figures.firstArrival, wait.firstArrival);
    }
    figures.meanArrivals = arrivals / std::max(plan.waitingSeeds, 1);
    return figures;
}

void runFigures(const RunResult* runs, int count, int& finished, double& medianLevels,
                int* outOfWhips) {
    std::vector<double> levels;
    finished = 0;
    for (int run = 0; run < count; ++run) {
        finished += runs[run].end == BotEnd::FINISHED_GAME;
        levels.push_back(runs[run].levelsCleared);
        if (outOfWhips != nullptr) {
            *outOfWhips += runs[run].end == BotEnd::OUT_OF_WHIPS;
        }
    }
    medianLevels = botMedian(levels);
}

template <typename T>
T* takePart(uint8_t*& block, int count) {
    T* part = reinterpret_cast<T*>(block);
    block += (sizeof(T) * static_cast<size_t>(count) + 63) / 64 * 64;
    return part;
}

}  // namespace

CaveFigures measureCave(const MapImage& image, const TrialPlan& plan) {
    const int plays = PLAYED_LEVELS * plan.seeds;
    const int waits = PLAYED_LEVELS * plan.waitingSeeds;
    const size_t bytes = (sizeof(BotLevelResult) + sizeof(int)) * static_cast<size_t>(plays) +
                         sizeof(WaitingResult) * static_cast<size_t>(waits) +
                         sizeof(RunResult) * static_cast<size_t>(plan.runs + plan.wastefulRuns) +
                         5 * 64;
    const int workers = std::max(1, plan.workers);
    // Worker processes write their results straight into memory the parent shares.
    void* shared = workers > 1 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                      MAP_SHARED | MAP_ANONYMOUS, -1, 0)
                               : MAP_FAILED;
    std::vector<uint8_t> local;
    uint8_t* block;
    if (shared != MAP_FAILED) {
        block = static_cast<uint8_t*>(shared);
    } else {
        local.resize(bytes);
        block = local.data();
    }
    uint8_t* cursor = block;
    Results results;
    results.plays = takePart<BotLevelResult>(cursor, plays);
    results.whipsAtStart = takePart<int>(cursor, plays);
    results.waits = takePart<WaitingResult>(cursor, waits);
    results.runs = takePart<RunResult>(cursor, plan.runs);
    results.wastefulRuns = takePart<RunResult>(cursor, plan.wastefulRuns);

    if (shared == MAP_FAILED) {
        playShare(image, plan, 0, 1, results);
    } else {
        std::vector<pid_t> children;
        for (int worker = 0; worker < workers; ++worker) {
            std::fflush(nullptr);
            const pid_t child = fork();
            if (child == 0) {
                playShare(image, plan, worker, workers, results);
                _exit(0);
            }
            if (child < 0) {
                playShare(image, plan, worker, workers, results);
            } else {
                children.push_back(child);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
        }
    }

    CaveFigures figures{};
    figures.finishChance = 1;
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        figures.levels[static_cast<size_t>(level)] = levelFigures(results, plan, level);
        const LevelFigures& one = figures.levels[static_cast<size_t>(level)];
        figures.finishChance *= plan.seeds > 0 ? static_cast<double>(one.cleared) / one.plays : 0;
    }
    figures.runs = plan.runs;
    runFigures(results.runs, plan.runs, figures.runsFinished, figures.medianRunLevels, nullptr);
    figures.wastefulRuns = plan.wastefulRuns;
    runFigures(results.wastefulRuns, plan.wastefulRuns, figures.wastefulFinished,
               figures.wastefulMedianLevels, &figures.wastefulOutOfWhips);
    if (shared != MAP_FAILED) {
        munmap(shared, bytes);
    }
    return figures;
}

std::string figuresReport(const CaveFigures& figures) {
    std::string report;
    char line[256];
    report +=
        "level clear%  median_s steps whips_in spent gained  exploring dead_end no_whips "
        "timed_out  waiting_10s first_s\n";
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        const LevelFigures& one = figures.levels[static_cast<size_t>(level)];
        const auto ends = [&](BotEnd end) { return one.ends[static_cast<size_t>(end)]; };
        std::snprintf(line, sizeof line,
                      "%5d %6.1f %9.1f %5.0f %8.1f %5.1f %6.1f %10d %8d %8d %9d %12.2f %7.1f\n",
                      level, 100.0 * one.cleared / std::max(one.plays, 1), one.medianSeconds,
                      one.medianSteps, one.meanWhipsAtStart, one.meanWhipsSpent,
                      one.meanWhipsGained, ends(BotEnd::CAUGHT_EXPLORING),
                      ends(BotEnd::CAUGHT_AT_DEAD_END), ends(BotEnd::OUT_OF_WHIPS),
                      ends(BotEnd::TIMED_OUT), one.meanArrivals, one.firstArrival);
        report += line;
    }
    report += "\nlevels  clear%_mean clear%_least median_s steps whips_in waiting_10s\n";
    for (int first = FIRST_LEVEL; first <= LAST_LEVEL; first += 10) {
        const int last = std::min(first + 9, LAST_LEVEL);
        double clear = 0, least = 100, seconds = 0, steps = 0, whips = 0, arrivals = 0;
        for (int level = first; level <= last; ++level) {
            const LevelFigures& one = figures.levels[static_cast<size_t>(level)];
            const double rate = 100.0 * one.cleared / std::max(one.plays, 1);
            clear += rate;
            least = std::min(least, rate);
            seconds += one.medianSeconds;
            steps += one.medianSteps;
            whips += one.meanWhipsAtStart;
            arrivals += one.meanArrivals;
        }
        const int count = last - first + 1;
        std::snprintf(line, sizeof line, "%2d-%-3d %12.1f %12.1f %8.1f %5.0f %8.1f %11.2f\n", first,
                      last, clear / count, least, seconds / count, steps / count, whips / count,
                      arrivals / count);
        report += line;
    }
    std::snprintf(line, sizeof line,
                  "\nfinishing all 90 levels in one run: %.1f %% by the levels' clear rates\n"
                  "whole runs: %d of %d finished, median %.0f levels cleared\n"
                  "runs that spin at every enemy two cells away: %d of %d finished, median %.0f "
                  "levels cleared, %d caught out of whips\n",
                  100 * figures.finishChance, figures.runsFinished, figures.runs,
                  figures.medianRunLevels, figures.wastefulFinished, figures.wastefulRuns,
                  figures.wastefulMedianLevels, figures.wastefulOutOfWhips);
    report += line;
    return report;
}

}  // namespace glyphcave::tools
