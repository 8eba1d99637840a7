// Stands in for the level store in tests until the real one is on main: the same file rules.
#include <algorithm>
#include <cstring>
#include <vector>

#include "levels/level_store.h"
#include "shell/file_access.h"

namespace glyphcave {

LevelStore levelStore;

uint8_t tileAt(int row, int col, int level) {
    bool inside = row >= 0 && row < LEVEL_SIDE && col >= 0 && col < LEVEL_SIDE && level >= 0 &&
                  level < LEVEL_COUNT;
    return inside ? levelStore.tiles[row * ROW_STRIDE + col * LEVEL_COUNT + level] : 0;
}

void loadMap(const std::string& path) {
    std::memset(levelStore.tiles, 0, sizeof levelStore.tiles);
    std::vector<uint8_t> bytes;
    if (!readOrCreateFileStart(path, MAP_FILE_BYTES, bytes)) {
        return;
    }
    bytes.resize(MAP_FILE_BYTES, 0);
    std::copy_n(bytes.begin(), LEVEL_COUNT, levelStore.playerCol);
    std::copy_n(bytes.begin() + RECORD_SIZE, LEVEL_COUNT, levelStore.playerRow);
    std::copy_n(bytes.begin() + TILES_OFFSET, CUBE_BYTES, levelStore.tiles);
}

void resetLevelStoreForTest() {
    std::memset(&levelStore, 0, sizeof levelStore);
}

}  // namespace glyphcave
