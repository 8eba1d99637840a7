// glyph_tables.h -- the glyph codes of tiles, enemies and the whip
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int TILE_GLYPH_COUNT = 20;
inline constexpr int ENEMY_GLYPH_COUNT = 20;
inline constexpr int WHIP_GLYPH_COUNT = 4;
inline constexpr int FLOOR_ENTRY = 16;
inline constexpr int EXIT_ENTRY = 17;
inline constexpr uint8_t FLOOR_GLYPH = 249;
inline constexpr uint8_t EXIT_GLYPH = 24;
inline constexpr uint8_t PLAYER_GLYPH = 1;

// Filled once by start-up (fillGlyphTables) and never changed. Play compares tiles with
// TileGlyphs[FLOOR_ENTRY] and TileGlyphs[EXIT_ENTRY].
extern uint8_t TileGlyphs[TILE_GLYPH_COUNT];
extern uint8_t EnemyGlyphChoices[ENEMY_GLYPH_COUNT];
extern uint8_t WhipGlyphs[WHIP_GLYPH_COUNT];

// Fills the three tables, in order, from the built-in list of 44 codes.
void fillGlyphTables();

}  // namespace glyphcave
