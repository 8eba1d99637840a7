// map_fixture.h -- map files for tests: an open cave the enemies cross at once
#pragma once

#include <cstdint>
#include <string>

#include "support/level_builder.h"

namespace glyphcave::test {

// Every level floor in rows and columns 1..30 inside a wall, the player starting at the same
// cell on each: 51 enemies always fit, and they reach a player in the middle within seconds.
inline std::string openCaveMap(int startRow, int startCol) {
    MapBytes map = blankMap();
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        openLevel(map, level, startRow, startCol);
    }
    return std::string(map.begin(), map.end());
}

}  // namespace glyphcave::test
