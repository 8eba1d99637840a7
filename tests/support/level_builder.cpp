#include "support/level_builder.h"

#include "shell/glyph_tables.h"

namespace glyphcave::test {

MapBytes blankMap() {
    return MapBytes(MAP_FILE_BYTES, 0);
}

size_t tileOffset(int row, int col, int level) {
    return static_cast<size_t>(mapTileOffset(row, col, level));
}

void putTile(MapBytes& map, int row, int col, int level, uint8_t glyph) {
    // at() throws when the offset falls outside the image, so a level drawn into too short a
    // vector fails here instead of overwriting memory.
    map.at(tileOffset(row, col, level)) = glyph;
}

void putStart(MapBytes& map, int level, int row, int col) {
    // Columns and rows of the starts lie in two separate tables, one byte per level.
    map.at(static_cast<size_t>(PLAYER_COLS_OFFSET + level)) = static_cast<uint8_t>(col);
    map.at(static_cast<size_t>(PLAYER_ROWS_OFFSET + level)) = static_cast<uint8_t>(row);
}

void fillCells(MapBytes& map, int level, int top, int left, int bottom, int right, uint8_t glyph) {
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            putTile(map, row, col, level, glyph);
        }
    }
}

void openLevel(MapBytes& map, int level, int row, int col) {
    // The wall goes over the whole square first; the floor then overwrites its inside, which
    // leaves the border standing.
    fillCells(map, level, 0, 0, LEVEL_SIDE - 1, LEVEL_SIDE - 1, WALL);
    fillCells(map, level, 1, 1, 30, 30, FLOOR_GLYPH);
    putStart(map, level, row, col);
}

void loadImage(const MapBytes& map) {
    loadMapBytes(map.data(), map.size());
}

MapBytes exitAboveMap() {
    MapBytes map = blankMap();
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        openLevel(map, level, 15, 15);
    }
    putTile(map, 14, 15, 1, EXIT_GLYPH);
    return map;
}

std::string mapText(const MapBytes& map) {
    return std::string(map.begin(), map.end());
}

}  // namespace glyphcave::test
