// map_image.h -- a map file held in memory as the game reads it, for the map tools
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_store.h"

namespace glyphcave::tools {

// The first MAP_FILE_BYTES bytes of a map file, zero where the file ends early, as loadMap
// sees them, and the file's real length. Owned by whoever reads or builds it.
struct MapImage {
    std::vector<uint8_t> bytes;  // always MAP_FILE_BYTES long
    uint64_t fileLength;
};

// An all-zero map of the full length.
MapImage blankMapImage();
// The map a file with these bytes gives; bytes past MAP_FILE_BYTES only count in the length.
MapImage mapImageFromBytes(const std::vector<uint8_t>& fileBytes);

// Reads the map file at `path`, whatever its length or content. False, with `error` saying
// why, when it is missing, no regular file (a folder, a pipe: never waited for) or unreadable.
bool readMapImage(const std::string& path, MapImage& image, std::string& error);
// Writes the full MAP_FILE_BYTES to `path` as the game's own writes do: a temporary file,
// then a rename over the old one.
bool writeMapImage(const std::string& path, const MapImage& image, std::string& error);

// The tile glyph of a cell; 0 outside rows and columns 0..31 or levels 0..90.
uint8_t tileIn(const MapImage& image, int row, int col, int level);
// Sets a tile; ignored off the grid.
void setTileIn(MapImage& image, int row, int col, int level, uint8_t glyph);
// The start position of a level (0..90), or 0 for other levels.
int startRowOf(const MapImage& image, int level);
int startColOf(const MapImage& image, int level);
// Sets the start of a level; ignored for other levels. Rows and columns are stored as bytes.
void setStartOf(MapImage& image, int level, uint8_t row, uint8_t col);

}  // namespace glyphcave::tools
