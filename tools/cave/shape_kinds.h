// shape_kinds.h -- the kinds of shape carveShape chooses among, one file each
#pragma once

#include "cave/cave_shapes.h"

namespace glyphcave::tools {

// Each carves a level of its kind into an all-rock plan, drawing from `random`; `depth` runs
// from 0 (easy) to 1 (the hardest the cave reaches).

// Rooms joined by the cheapest corridors between them, a few loops early and spurs late.
void carveRooms(Plan& plan, Random& random, double depth);
// A cavern grown by cellular rules from scattered rock.
void growCavern(Plan& plan, Random& random, double depth);
// A maze on every second cell, braided with loops in shallow levels, with small plazas.
void digMaze(Plan& plan, Random& random, double depth);
// Halls split by straight walls with doorways, each with its own pillars.
void buildHalls(Plan& plan, Random& random, double depth);
// One open arena of a round, diamond, cross or square form, with scattered pillars.
void buildArena(Plan& plan, Random& random, double depth);
// The last level: corridors across the whole level; sets the start at the closed end.
void carveFinale(Plan& plan);

}  // namespace glyphcave::tools
