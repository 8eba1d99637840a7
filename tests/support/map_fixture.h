// map_fixture.h -- map files built in tests: an open cave the enemies can cross at once
#pragma once

#include <cstdint>
#include <string>

#include "levels/level_store.h"
#include "shell/glyph_tables.h"

namespace glyphcave::test {

inline size_t tileOffset(int row, int col, int level) {
    return static_cast<size_t>(TILES_OFFSET + row * ROW_STRIDE + col * LEVEL_COUNT + level);
}

// Every level floor in rows and columns 1..30 inside a wall, the player starting at the same
// cell on each: 51 enemies always fit, and they reach the player within seconds.
inline std::string openCaveMap(uint8_t startRow, uint8_t startCol) {
    std::string map(MAP_FILE_BYTES, '\0');
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        map[level] = static_cast<char>(startCol);
        map[RECORD_SIZE + level] = static_cast<char>(startRow);
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            for (int col = 0; col < LEVEL_SIDE; ++col) {
                bool inside = row >= 1 && row <= 30 && col >= 1 && col <= 30;
                map[tileOffset(row, col, level)] = static_cast<char>(inside ? FLOOR_GLYPH : 219);
            }
        }
    }
    return map;
}

}  // namespace glyphcave::test
