// level_thumbnail.h -- a level drawn small, two of its rows in each screen row, for the overview
// and the import picker
#pragma once

#include <cstdint>

#include "levels/map_check.h"

namespace glyphcave {

inline constexpr int THUMBNAIL_ROWS = 16;     // screen rows: a half block per level row
inline constexpr int THUMBNAIL_COLUMNS = 32;  // screen columns: one per level column
inline constexpr uint8_t UPPER_HALF_BLOCK = 223;

// The colour a cell shows in a thumbnail, by what it is to the player: floor, exit, the start,
// wall glyphs, other rock, nothing.
inline constexpr uint32_t THUMB_FLOOR = 0x4A4A6A;
inline constexpr uint32_t THUMB_EXIT = 0xF0D040;
inline constexpr uint32_t THUMB_START = 0x50F050;
inline constexpr uint32_t THUMB_WALL = 0xC8C8C8;
inline constexpr uint32_t THUMB_ROCK = 0x7A5A3A;
inline constexpr uint32_t THUMB_NOTHING = 0x000000;
uint32_t thumbnailColour(const LevelGrid& grid, int row, int col);

// Draws the level with its top left corner on screen row `row`, column `col`: each screen cell
// an upper half block, its upper half level row 2i, its lower half row 2i + 1. Cells past the
// screen's right or bottom edge are left out.
void drawThumbnail(int row, int col, const LevelGrid& grid);

}  // namespace glyphcave
