// cave_schedule.h -- which shape each level of a cave takes and how hard it is at its depth
#pragma once

#include <array>
#include <cstdint>

#include "cave/cave_generator.h"

namespace glyphcave::tools {

// How a kind of cave grows harder with depth: the depth its last level reaches (0 easy, 1
// hard), where the exit lies between the nearest and the farthest place it could take, and
// from which level on enemies find a player who waits at the start, how many in his first
// ten seconds there then and how many on the last levels (0 from level: starts as quiet as the
// level allows, throughout).
struct Profile {
    double deepest;
    double exitNear, exitFar;
    int minExitSteps;
    bool meetingsBounded;  // arenas are meant to be crowded
    int busyFrom;
    double busyFirst, busyLast;
    bool finale;  // the last level has a shape of its own
};

Profile profileOf(CaveKind kind);

// The depth of a level slot (0..90): 0 on level 1, profile.deepest on level 90; slot 0, never
// played, is as deep as level 1.
double depthOf(const Profile& profile, int level);

// Where the exit goes at that depth, as a share (0..1) of the farthest walk the level offers.
double exitReach(const Profile& profile, double depth);

// How many enemies the pursuit model should bring to a player who waits ten seconds at the
// start of the level (0..90); 0 for a start as quiet as the level allows.
double waitingTarget(const Profile& profile, int level);

// The enemies a player meets by the pursuit model, on the way to the exit and while he waits
// at the start, may grow with depth but stay within a budget, so no level turns into a flood
// before its time and no start into a trap.
double meetingBudget(double depth);
// On the late levels of a busy cave the way to the exit must meet at least this many.
double meetingFloor(double depth);
double waitingBudget(double depth);

// The shape of every slot 0..90. Every four levels bring the four shapes of the default cave
// in a shuffled order, never one shape twice in a row; slot 0 and level 1 are rooms, and in a
// cave with a finale level 90 is the finale. Arenas are arena floor throughout.
std::array<LevelShape, LEVEL_COUNT> shapeSchedule(CaveKind kind, uint64_t seed);

}  // namespace glyphcave::tools
