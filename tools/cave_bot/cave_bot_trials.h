// cave_bot_trials.h -- the bot on every level of a map many times over, and what that shows
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "levels/level_store.h"
#include "maps/map_image.h"
#include "play/cave_bot.h"

namespace glyphcave::tools {

// How much to play. Each level is played once per seed from its own start, with the whips that
// seed carried out of the level before; each run is a whole game from level 1.
struct TrialPlan {
    int seeds;         // plays per level
    int waitingSeeds;  // waits at the start per level
    int runs;          // whole games of a careful player
    int wastefulRuns;  // whole games of one who spins at every enemy two cells away
    int workers;       // processes that share the plays
};

// What the plays of one level came to. Medians are over the plays that cleared it.
struct LevelFigures {
    int plays;
    int cleared;
    double medianSeconds;
    double medianSteps;
    double meanWhipsAtStart;
    double meanWhipsSpent;
    double meanWhipsGained;
    std::array<int, BOT_END_KINDS> ends;
    double meanArrivals;  // enemies next to a player who waits 10 s at the start
    double firstArrival;  // the earliest any came, over all waits; 11 for none
};

inline constexpr double WAITING_SECONDS = 10;

struct CaveFigures {
    std::array<LevelFigures, LEVEL_COUNT> levels;  // slot 0 unused
    double finishChance;                           // product of the clear rates of levels 1..90
    int runs, runsFinished;
    double medianRunLevels;  // levels cleared in a run, median
    int wastefulRuns, wastefulFinished;
    double wastefulMedianLevels;
    int wastefulOutOfWhips;  // wasteful runs that ended caught without a whip
};

// Plays the map by the plan, spread over plan.workers processes (the game's state is
// program-wide, so plays cannot share one). The same map and plan give the same figures.
CaveFigures measureCave(const MapImage& image, const TrialPlan& plan);

// A table of every level, a summary by tens of levels and the whole-run figures.
std::string figuresReport(const CaveFigures& figures);

}  // namespace glyphcave::tools
