#include "cave/cave_generator.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cave/cave_ground.h"
#include "cave/cave_schedule.h"
#include "cave/cave_shapes.h"
#include "levels/pursuit_model.h"
#include "levels/seeded_random.h"
#include "levels/wall_joining.h"
#include "map_check/map_report.h"
#include "play/enemies.h"
#include "shell/glyph_tables.h"

namespace glyphcave::tools {

namespace {

constexpr int SIDE = LEVEL_SIDE;
constexpr int ATTEMPTS = 400;
// Attempts that must also give the start as many visitors as asked for.
constexpr int STRICT_ATTEMPTS = 40;
constexpr int MIN_FLOOR = 160;

// The start goes where as many greedy enemies come to a waiting player as the level's depth
// asks for (`waiting`), or, asked for none, where they arrive late and few at a time: first a
// cheap look at how many enemy cells lie a short walk away and how open the ground is, then a
// run of the pursuit itself for the most promising places, from the quietest to the busiest
// when some are asked for. A start the shape has set stays, if enemies can be placed.
bool chooseStart(Plan& plan, Random& random, double waiting) {
    std::vector<std::pair<int, int>> floor;
    FloorGrid grid{};
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (isFloorIn(plan, row, col)) {
                floor.emplace_back(row, col);
                grid.floor[row][col] = true;
            }
        }
    }
    struct Place {
        int score, row, col;
    };
    std::vector<Place> places;
    const bool preset = plan.startRow != 0;
    for (int sample = 0; sample < (preset ? 1 : 90) && !floor.empty(); ++sample) {
        const auto [row, col] =
            preset
                ? std::pair{plan.startRow, plan.startCol}
                : floor[static_cast<size_t>(randomBelow(random, static_cast<int>(floor.size())))];
        int enemyCells = 0;
        for (const auto& [r, c] : floor) {
            enemyCells += inEnemyStartArea(r, c, row, col);
        }
        if (enemyCells < MIN_ENEMY_CELLS) {
            continue;
        }
        const Steps near = stepsFrom(plan, row, col, 14);
        int crowd = 0;
        for (const auto& [r, c] : floor) {
            crowd += near[r][c] >= 0 && inEnemyStartArea(r, c, row, col);
        }
        int open = 0;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                open += (dr != 0 || dc != 0) && isFloorIn(plan, row + dr, col + dc);
            }
        }
        places.push_back(Place{3 * crowd + 4 * open + randomBelow(random, 8), row, col});
    }
    if (places.empty()) {
        return false;
    }
    // Stable, so that ties fall the same way with every standard library.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.score < b.score; });
    constexpr size_t TRIED = 8;
    if (waiting > 0 && places.size() > TRIED) {
        std::vector<Place> spread;
        for (size_t index = 0; index < TRIED; ++index) {
            spread.push_back(places[index * (places.size() - 1) / (TRIED - 1)]);
        }
        places = spread;
    }
    places.resize(std::min(places.size(), TRIED));
    const uint64_t placementSeed = nextRandom(random);
    double best = 0;
    for (size_t index = 0; index < places.size(); ++index) {
        const Place& place = places[index];
        const Pressure pressure = waitingPressure(grid, place.row, place.col, 24, 3, placementSeed);
        const double weight = waiting > 0 ? std::abs(pressure.arrivals - waiting)
                                          : pressure.arrivals - 0.1 * pressure.firstArrival;
        if (index == 0 || weight < best) {
            best = weight;
            plan.startRow = place.row;
            plan.startCol = place.col;
        }
    }
    return true;
}

// The one side of a cell with floor beside it, or -1 for none or more than one.
int onlyFloorSide(const Plan& plan, int row, int col) {
    int count = 0, side = -1;
    for (int direction = 0; direction < SIDE_COUNT; ++direction) {
        if (isFloorIn(plan, row + ROW_STEP[direction], col + COL_STEP[direction])) {
            ++count;
            side = direction;
        }
    }
    return count == 1 ? side : -1;
}

// The exit goes into a wall niche or a dead end beside exactly one floor cell, at a walk from
// the start that grows with depth, from near the start to as far as the level allows.
bool chooseExit(Plan& plan, Random& random, double reach, int minSteps) {
    const Steps steps = stepsFrom(plan, plan.startRow, plan.startCol, SIDE * SIDE);
    struct Candidate {
        int row, col, steps;
    };
    std::vector<Candidate> candidates;
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (row == plan.startRow && col == plan.startCol) {
                continue;
            }
            const int beside = onlyFloorSide(plan, row, col);
            if (beside < 0) {
                continue;
            }
            const int fromRow = row + ROW_STEP[beside];
            const int fromCol = col + COL_STEP[beside];
            if (steps[fromRow][fromCol] < 0) {
                continue;
            }
            // Behind the exit, away from the floor, only rock: nothing seen past it.
            const int backRow = row - ROW_STEP[beside];
            const int backCol = col - COL_STEP[beside];
            const int sideRow = COL_STEP[beside] != 0;
            const int sideCol = ROW_STEP[beside] != 0;
            if (isFloorIn(plan, backRow + sideRow, backCol + sideCol) ||
                isFloorIn(plan, backRow - sideRow, backCol - sideCol)) {
                continue;
            }
            candidates.push_back(Candidate{row, col, steps[fromRow][fromCol] + 1});
        }
    }
    int farthest = 0;
    for (const Candidate& candidate : candidates) {
        farthest = std::max(farthest, candidate.steps);
    }
    const double target = reach * farthest;
    const Candidate* chosen = nullptr;
    double bestMiss = 0;
    for (const Candidate& candidate : candidates) {
        const double miss = std::abs(candidate.steps - target) + randomBelow(random, 3);
        if (candidate.steps >= minSteps && (chosen == nullptr || miss < bestMiss)) {
            chosen = &candidate;
            bestMiss = miss;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    plan.ground[chosen->row][chosen->col] = EXIT;
    return true;
}

void writePlan(MapImage& image, int level, const Plan& plan) {
    OpenGround ground{};
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            ground.open[row][col] = plan.ground[row][col] != ROCK;
        }
    }
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            const uint8_t kind = plan.ground[row][col];
            setTileIn(image, row, col, level,
                      kind == FLOOR  ? FLOOR_GLYPH
                      : kind == EXIT ? EXIT_GLYPH
                                     : rockGlyph(ground, row, col));
        }
    }
    setStartOf(image, level, static_cast<uint8_t>(plan.startRow),
               static_cast<uint8_t>(plan.startCol));
}

// Every level plays without a finding; its enemies stay within their budgets, where the cave
// has them, and a start asked to be busy is at least half as busy as asked.
bool meetsPromise(const LevelReport& check, const Profile& profile, double depth, double waiting,
                  bool bounded) {
    return check.findings.empty() && check.enemyCells >= MIN_ENEMY_CELLS &&
           (!bounded || (check.walkingArrivals <= meetingBudget(depth) &&
                         check.waitingArrivals <= waitingBudget(depth))) &&
           check.waitingArrivals >= waiting / 2 &&
           (waiting == 0 || check.walkingArrivals >= meetingFloor(depth)) &&
           check.floorTop >= FLOOR_FIRST && check.floorLeft >= FLOOR_FIRST &&
           check.floorBottom <= FLOOR_LAST && check.floorRight <= FLOOR_LAST &&
           check.exitSteps >= profile.minExitSteps;
}

// `strict`: the start must also be as busy as asked; late attempts let that go before a level
// falls back to an open hall.
bool buildLevel(MapImage& image, int level, LevelShape shape, double depth, const Profile& profile,
                Random& random, bool strict) {
    Plan plan{};
    carveShape(plan, random, shape, depth);
    openCornerContacts(plan, random);
    const double waiting = waitingTarget(profile, level);
    if (keepLargestPiece(plan) < MIN_FLOOR || !chooseStart(plan, random, waiting)) {
        return false;
    }
    if (!chooseExit(plan, random, exitReach(profile, depth), profile.minExitSteps)) {
        return false;
    }
    writePlan(image, level, plan);
    // The finale is meant to be the most crowded level of all.
    const bool bounded = profile.meetingsBounded && shape != LevelShape::FINALE;
    return meetsPromise(reportLevel(image, level), profile, depth, strict ? waiting : 0, bounded);
}

// Never needed in practice: an open hall with the exit in the far corner, which always passes.
void buildFallback(MapImage& image, int level) {
    Plan plan{};
    carveBox(plan, Box{FLOOR_FIRST, FLOOR_FIRST, FLOOR_LAST, FLOOR_LAST});
    plan.ground[FLOOR_LAST][FLOOR_LAST] = EXIT;
    plan.startRow = plan.startCol = FLOOR_FIRST;
    writePlan(image, level, plan);
}

}  // namespace

MapImage generateCave(CaveKind kind, uint64_t seed) {
    MapImage image = blankMapImage();
    const Profile profile = profileOf(kind);
    const auto shapes = shapeSchedule(kind, seed);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const double depth = depthOf(profile, level);
        bool built = false;
        for (int attempt = 0; attempt < ATTEMPTS && !built; ++attempt) {
            Random random =
                seededRandom(seed, static_cast<uint64_t>(level), static_cast<uint64_t>(attempt));
            built = buildLevel(image, level, shapes[level], depth, profile, random,
                               attempt < STRICT_ATTEMPTS);
        }
        if (!built) {
            buildFallback(image, level);
        }
    }
    return image;
}

}  // namespace glyphcave::tools
