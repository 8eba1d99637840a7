// The level store's checked accessors and the map file reader.
#include "levels/level_store.h"

#include <algorithm>
#include <cstring>

#include "shell/glyph_tables.h"

namespace glyphcave {

// Keeps one map in flat byte arrays and converts between them and the map file. loadMap reads a
// file and hands its bytes to loadMapBytes, which cuts them into blocks with readBlock;
// mapFileBytes lays the same blocks out again for saveMap. The cell accessors test the position
// before computing an index, so off the grid a read gives 0 or false and a write does nothing. How
// many levels are played is derived from which of them hold floor.
LevelStore levelStore;

namespace {

bool onLevel(int level) {
    return level >= 0 && level < LEVEL_COUNT;
}

// Copies one block of the file; the part of the block beyond the file's end reads as 0.
void readBlock(const uint8_t* bytes, size_t size, size_t offset, uint8_t* target, size_t length) {
    // The comparison comes before the subtraction because size_t would wrap for a block starting
    // past the end. A 300-byte file gives the tile block at offset 256 its 44 present bytes and
    // 93140 zeros.
    size_t present = offset < size ? std::min(length, size - offset) : 0;
    // An empty file's buffer may be a null pointer, which memcpy must not be given even for length
    // 0.
    if (present > 0) {
        std::memcpy(target, bytes + offset, present);
    }
    std::memset(target + present, 0, length - present);
}

}  // namespace

bool onGrid(int row, int col, int level) {
    return insideLevel(row, col) && onLevel(level);
}

uint8_t tileAt(int row, int col, int level) {
    return onGrid(row, col, level) ? levelStore.tiles[cubeIndex(row, col, level)] : 0;
}

void setTileAt(int row, int col, int level, uint8_t glyph) {
    if (onGrid(row, col, level)) {
        levelStore.tiles[cubeIndex(row, col, level)] = glyph;
    }
}

bool isFloor(int row, int col, int level) {
    return onGrid(row, col, level) && tileAt(row, col, level) == FLOOR_GLYPH;
}

bool isExit(int row, int col, int level) {
    return onGrid(row, col, level) && tileAt(row, col, level) == EXIT_GLYPH;
}

bool seenAt(int row, int col, int level) {
    return onGrid(row, col, level) && levelStore.seen[cubeIndex(row, col, level)] != 0;
}

void markCellSeen(int row, int col, int level) {
    if (onGrid(row, col, level)) {
        levelStore.seen[cubeIndex(row, col, level)] = 1;
    }
}

bool levelHasFloor(int level) {
    if (!onLevel(level)) {
        return false;
    }
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            if (isFloor(row, col, level)) {
                return true;
            }
        }
    }
    return false;
}

int playedLevelCount(const bool (&hasFloor)[LEVEL_COUNT]) {
    int count = 1;
    // The bound keeps `count + 1` at 90 or less. Floor on levels 2, 3 and 5 but not 4 gives 3; the
    // entries for levels 0 and 1 are not looked at.
    while (count < LEVEL_COUNT - 1 && hasFloor[count + 1]) {
        ++count;
    }
    return count;
}

int playedLevelCount() {
    bool hasFloor[LEVEL_COUNT];
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        hasFloor[level] = levelHasFloor(level);
    }
    return playedLevelCount(hasFloor);
}

int playedLevelCount(const uint8_t* bytes, size_t size) {
    bool hasFloor[LEVEL_COUNT] = {};
    const size_t end = std::min(size, static_cast<size_t>(MAP_FILE_BYTES));
    for (size_t offset = TILES_OFFSET; offset < end; ++offset) {
        if (bytes[offset] == FLOOR_GLYPH) {
            // Level varies fastest, so the remainder is the level: offset 3355 lies 3099 bytes
            // into the tiles, which is 34 * 91 + 5, hence level 5.
            hasFloor[(offset - TILES_OFFSET) % LEVEL_COUNT] = true;
        }
    }
    return playedLevelCount(hasFloor);
}

void clearSeen() {
    std::memset(levelStore.seen, 0, sizeof levelStore.seen);
}

int playerRowOn(int level) {
    return onLevel(level) ? levelStore.playerRow[level] : 0;
}

int playerColOn(int level) {
    return onLevel(level) ? levelStore.playerCol[level] : 0;
}

void setPlayerCell(int level, int row, int col) {
    if (onLevel(level)) {
        // The level is checked but the cell is not: row 200 is kept as it is, and row 256 would
        // become 0.
        levelStore.playerRow[level] = static_cast<uint8_t>(row);
        levelStore.playerCol[level] = static_cast<uint8_t>(col);
    }
}

bool loadMap(const std::string& path, std::string* reason) {
    std::memset(levelStore.tiles, 0, sizeof levelStore.tiles);
    const FileRead map = readFileStart(path, MAP_FILE_BYTES, true);
    if (!map.read) {
        if (reason != nullptr) {
            *reason = map.reason;
        }
        return false;
    }
    loadMapBytes(map.bytes.data(), map.bytes.size());
    return true;
}

void loadMapBytes(const uint8_t* bytes, size_t size) {
    readBlock(bytes, size, PLAYER_COLS_OFFSET, levelStore.playerCol, LEVEL_COUNT);
    readBlock(bytes, size, PLAYER_ROWS_OFFSET, levelStore.playerRow, LEVEL_COUNT);
    readBlock(bytes, size, TILES_OFFSET, levelStore.tiles, CUBE_BYTES);
    readBlock(bytes, size, PLAYER_COLS_OFFSET + LEVEL_COUNT, levelStore.recordGaps[0],
              RECORD_GAP_BYTES);
    readBlock(bytes, size, PLAYER_ROWS_OFFSET + LEVEL_COUNT, levelStore.recordGaps[1],
              RECORD_GAP_BYTES);
}

std::string mapFileBytes() {
    // Blocks and gaps fill the string exactly: 91 + 37, 91 + 37 and 93184 bytes. A map loaded from
    // a shorter file is therefore written back at full length.
    std::string bytes(MAP_FILE_BYTES, '\0');
    auto put = [&bytes](int offset, const uint8_t* source, int length) {
        std::memcpy(bytes.data() + offset, source, static_cast<size_t>(length));
    };
    put(PLAYER_COLS_OFFSET, levelStore.playerCol, LEVEL_COUNT);
    put(PLAYER_COLS_OFFSET + LEVEL_COUNT, levelStore.recordGaps[0], RECORD_GAP_BYTES);
    put(PLAYER_ROWS_OFFSET, levelStore.playerRow, LEVEL_COUNT);
    put(PLAYER_ROWS_OFFSET + LEVEL_COUNT, levelStore.recordGaps[1], RECORD_GAP_BYTES);
    put(TILES_OFFSET, levelStore.tiles, CUBE_BYTES);
    return bytes;
}

WriteResult saveMap(const std::string& path) {
    return writeFileAtomically(path, mapFileBytes());
}

void resetLevelStoreForTest() {
    std::memset(&levelStore, 0, sizeof levelStore);
}

}  // namespace glyphcave
