// level_builder.h -- small caves for tests: map file images drawn cell by cell
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_store.h"

namespace glyphcave::test {

inline constexpr uint8_t WALL = 219;  // any glyph that is neither floor nor exit

// The bytes of a whole map file, MAP_FILE_BYTES long; all 0 from blankMap.
using MapBytes = std::vector<uint8_t>;
MapBytes blankMap();

// Where the file holds a cell's tile.
size_t tileOffset(int row, int col, int level);
void putTile(MapBytes& map, int row, int col, int level, uint8_t glyph);
void putStart(MapBytes& map, int level, int row, int col);
// Every cell of rows top..bottom and columns left..right (inclusive).
void fillCells(MapBytes& map, int level, int top, int left, int bottom, int right, uint8_t glyph);
// A level of floor on rows and columns 1..30, walled around, with the start at (row, col).
void openLevel(MapBytes& map, int level, int row, int col);

// Open floor on every level, the start in the middle and the exit right above it on level 1:
// one step up scores 100, and on level 2 the enemies close in within seconds.
MapBytes exitAboveMap();
// The bytes as a string, to write as a file.
std::string mapText(const MapBytes& map);

// Puts the image into the level store as loadMap would.
void loadImage(const MapBytes& map);

}  // namespace glyphcave::test
