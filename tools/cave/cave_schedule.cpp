#include "cave/cave_schedule.h"

#include <algorithm>
#include <utility>

#include "levels/seeded_random.h"
#include "map_check/map_report.h"

namespace glyphcave::tools {

namespace {

constexpr int BUSY_FROM = 20;

constexpr LevelShape CYCLE[4] = {LevelShape::ROOMS, LevelShape::CAVERN, LevelShape::MAZE,
                                 LevelShape::HALLS};

}  // namespace

Profile profileOf(CaveKind kind) {
    switch (kind) {
        case CaveKind::TUTORIAL:
            return Profile{0.35, 0.12, 0.45, 6, true, 0, 0, 0, false};
        case CaveKind::ARENA:
            return Profile{1.0, 0.75, 1.0, 12, false, 0, 0, 0, false};
        case CaveKind::DEFAULT_CAVE:
            break;
    }
    return Profile{1.0, 0.3, 1.0, 10, true, BUSY_FROM, 1.8, 4.5, true};
}

double depthOf(const Profile& profile, int level) {
    const int played = std::max(level, FIRST_LEVEL);
    return profile.deepest * (played - FIRST_LEVEL) / (LAST_LEVEL - FIRST_LEVEL);
}

double exitReach(const Profile& profile, double depth) {
    // Dividing by deepest, which must not be zero, lets a shallow cave use its whole range too:
    // the tutorial at depth 0.175 of 0.35 gets 0.12 + 0.33 / 2 = 0.285.
    const double reach =
        profile.exitNear + (profile.exitFar - profile.exitNear) * depth / profile.deepest;
    return std::min(reach, 1.0);
}

double waitingTarget(const Profile& profile, int level) {
    if (profile.busyFrom == 0 || level < FIRST_LEVEL + 10) {
        return 0;
    }
    // The first ten levels are quiet; then a few enemies come now and then before they come
    // every time.
    if (level < profile.busyFrom) {
        return profile.busyFirst / 2.5;
    }
    const double share =
        static_cast<double>(level - profile.busyFrom) / (LAST_LEVEL - 1 - profile.busyFrom);
    return profile.busyFirst + (profile.busyLast - profile.busyFirst) * std::min(share, 1.0);
}

double meetingBudget(double depth) {
    return 8 + 32 * depth;
}

double meetingFloor(double depth) {
    return std::max(0.0, 40 * (depth - 0.45));
}

double waitingBudget(double depth) {
    return 1.5 + 3 * depth;
}

std::array<LevelShape, LEVEL_COUNT> shapeSchedule(CaveKind kind, uint64_t seed) {
    std::array<LevelShape, LEVEL_COUNT> shapes{};
    if (kind == CaveKind::ARENA) {
        shapes.fill(LevelShape::ARENA_FLOOR);
        return shapes;
    }
    shapes[0] = LevelShape::ROOMS;
    for (int first = 1; first < LEVEL_COUNT; first += 4) {
        Random random = seededRandom(seed, 0x5A9E5, static_cast<uint64_t>(first));
        LevelShape block[4] = {CYCLE[0], CYCLE[1], CYCLE[2], CYCLE[3]};
        for (int i = 3; i > 0; --i) {
            std::swap(block[i], block[randomBelow(random, i + 1)]);
        }
        if (first == 1) {
            std::swap(block[0], *std::find(block, block + 4, LevelShape::ROOMS));
        } else if (block[0] == shapes[first - 1]) {
            std::swap(block[0], block[1 + randomBelow(random, 3)]);
        }
        for (int i = 0; i < 4 && first + i < LEVEL_COUNT; ++i) {
            shapes[first + i] = block[i];
        }
    }
    if (profileOf(kind).finale) {
        shapes[LAST_LEVEL] = LevelShape::FINALE;
    }
    return shapes;
}

LevelShape levelShape(CaveKind kind, uint64_t seed, int level) {
    return shapeSchedule(kind, seed)[std::clamp(level, 0, LEVEL_COUNT - 1)];
}

const char* shapeName(LevelShape shape) {
    switch (shape) {
        case LevelShape::ROOMS:
            return "rooms and corridors";
        case LevelShape::CAVERN:
            return "cavern";
        case LevelShape::MAZE:
            return "maze";
        case LevelShape::HALLS:
            return "pillared halls";
        case LevelShape::ARENA_FLOOR:
            return "arena";
        case LevelShape::FINALE:
            return "finale";
    }
    return "";
}

}  // namespace glyphcave::tools
