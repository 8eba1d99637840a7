// cave_ground.h -- tidying a level's ground once its shape is carved, and walking over it
#pragma once

#include <array>

#include "cave/cave_shapes.h"
#include "levels/seeded_random.h"

namespace glyphcave::tools {

// Floor that meets floor only at a corner would let sight through where no one can walk:
// opens one of the two rock cells between them, wherever that happens.
void openCornerContacts(Plan& plan, Random& random);

// Steps over floor from one cell to every other, at most `limit`; -1 where it cannot go.
using Steps = std::array<std::array<int, LEVEL_SIDE>, LEVEL_SIDE>;
Steps stepsFrom(const Plan& plan, int fromRow, int fromCol, int limit);

// Keeps the largest piece of floor that hangs together, turning the rest to rock; returns its
// size.
int keepLargestPiece(Plan& plan);

}  // namespace glyphcave::tools
