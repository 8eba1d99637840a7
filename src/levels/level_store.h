// level_store.h -- the cave of one map: tiles, what has been seen, the player on each level
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/file_access.h"

namespace glyphcave {

// The levels a map plays, FIRST_LEVEL..LAST_LEVEL; the store keeps slot 0 as well.
inline constexpr int FIRST_LEVEL = 1;
inline constexpr int LAST_LEVEL = 90;
inline constexpr int LEVEL_COUNT = LAST_LEVEL + 1;  // slots 0..90
inline constexpr int LEVEL_SIDE = 32;               // rows and columns 0..31

// True for a row and a column of a level, 0..31 each.
constexpr bool insideLevel(int row, int col) {
    return row >= 0 && row < LEVEL_SIDE && col >= 0 && col < LEVEL_SIDE;
}
inline constexpr int ROW_STRIDE = LEVEL_SIDE * LEVEL_COUNT;
inline constexpr int CUBE_BYTES = LEVEL_SIDE * ROW_STRIDE;  // 93184

// The map file: three blocks, each starting on a multiple of RECORD_SIZE. The 37 bytes after
// each player block are not read.
inline constexpr int RECORD_SIZE = 128;
inline constexpr int PLAYER_COLS_OFFSET = 0;
inline constexpr int PLAYER_ROWS_OFFSET = RECORD_SIZE;
inline constexpr int TILES_OFFSET = 2 * RECORD_SIZE;
inline constexpr int MAP_FILE_BYTES = TILES_OFFSET + CUBE_BYTES;  // 93440

// Where a cell stands in a cube and, past TILES_OFFSET, in the map file: level fastest, then
// column, then row. Unchecked: callers keep to rows and columns 0..31 and levels 0..90.
constexpr int cubeIndex(int row, int col, int level) {
    return row * ROW_STRIDE + col * LEVEL_COUNT + level;
}
constexpr int mapTileOffset(int row, int col, int level) {
    return TILES_OFFSET + cubeIndex(row, col, level);
}

inline constexpr int RECORD_GAP_BYTES = RECORD_SIZE - LEVEL_COUNT;  // 37

// One instance for the whole run, all zero at start. `tiles`, `playerCol` and `playerRow` are
// replaced by loadMap; the player entries then move in place during play; `seen` is cleared at
// the set-up of every game and written by sight. The cubes are flat, level varying fastest:
// row * 2912 + column * 91 + level, the order of the map file. Only the accessors below index
// them. `recordGaps` holds the unread bytes after the two player blocks as loadMap found them,
// only so that saveMap gives the file back unchanged; play never looks at them.
struct LevelStore {
    uint8_t tiles[CUBE_BYTES];
    uint8_t seen[CUBE_BYTES];
    uint8_t playerCol[LEVEL_COUNT];
    uint8_t playerRow[LEVEL_COUNT];
    uint8_t recordGaps[2][RECORD_GAP_BYTES];
};
extern LevelStore levelStore;

// True for rows and columns 0..31 and levels 0..90.
bool onGrid(int row, int col, int level);
// The tile glyph, or 0 off the grid.
uint8_t tileAt(int row, int col, int level);
// Puts a glyph in a cell; ignored off the grid. Only the map editor and tests change tiles.
void setTileAt(int row, int col, int level, uint8_t glyph);
// Whether the cell holds the floor or the exit glyph; off the grid, neither.
bool isFloor(int row, int col, int level);
bool isExit(int row, int col, int level);
// Whether any cell of the level holds the floor glyph; false for a level outside 0..90.
bool levelHasFloor(int level);
// How many levels a map plays, 1..90, from which of its levels have floor (`hasFloor[level]`
// for levels 1..90): a level after the first without a floor cell ends the map, and the exit
// of the level before it finishes the game. Level 1 is played whatever it holds.
int playedLevelCount(const bool (&hasFloor)[LEVEL_COUNT]);
// The same for the map in the store, and for a map file's first `size` bytes (the rest 0).
int playedLevelCount();
int playedLevelCount(const uint8_t* bytes, size_t size);
// Whether the cell has been seen this game; off the grid, never.
bool seenAt(int row, int col, int level);
// Records a cell as seen; ignored off the grid.
void markCellSeen(int row, int col, int level);
// Forgets everything seen, on every level.
void clearSeen();

// The player's row and column on a level, 0..255 as the map gave them; 0 for a level outside
// 0..90.
int playerRowOn(int level);
int playerColOn(int level);
// Puts the player of a level on a cell (kept as bytes); ignored for a level outside 0..90.
void setPlayerCell(int level, int row, int col);

// Clears the tiles and fills tiles and player starts from the map file at `path` (created
// empty when missing in an existing folder). A path that cannot be opened, is no regular file,
// or fails while it is read, leaves all tiles 0 and the player entries as they were, and gives
// false, with the reason in `reason` when one is asked for.
bool loadMap(const std::string& path, std::string* reason = nullptr);
// As loadMap once the file is read: `bytes` are the file's first `size` bytes, and every byte
// beyond them reads as 0.
void loadMapBytes(const uint8_t* bytes, size_t size);

// The store as a map file: MAP_FILE_BYTES bytes, player columns at PLAYER_COLS_OFFSET, rows at
// PLAYER_ROWS_OFFSET, tiles at TILES_OFFSET, the gaps as loaded.
std::string mapFileBytes();
// Writes mapFileBytes to `path` by writeFileAtomically, and tells how that went.
WriteResult saveMap(const std::string& path);

// Tests only: everything zero again.
void resetLevelStoreForTest();

}  // namespace glyphcave
