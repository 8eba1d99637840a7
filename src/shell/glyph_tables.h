// glyph_tables.h -- the glyph codes of tiles, enemies and the whip
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int TILE_GLYPH_COUNT = 20;
inline constexpr int ENEMY_GLYPH_COUNT = 20;
inline constexpr int WHIP_GLYPH_COUNT = 4;

// The built-in list start-up fills the tables from, in order: the 20 TileGlyphs, the 20
// EnemyGlyphChoices, the 4 WhipGlyphs.
inline constexpr int BUILT_IN_GLYPH_COUNT = TILE_GLYPH_COUNT + ENEMY_GLYPH_COUNT + WHIP_GLYPH_COUNT;
inline constexpr uint8_t BUILT_IN_GLYPHS[BUILT_IN_GLYPH_COUNT] = {
    32,  201, 187, 200, 188, 186, 205, 204, 203, 185, 202, 206, 208, 198, 210,
    181, 249, 24,  25,  219, 2,   21,  33,  64,  128, 132, 142, 145, 148, 153,
    154, 157, 159, 228, 236, 237, 232, 233, 247, 239, 92,  179, 47,  196,
};

// The entries of TileGlyphs. Wall glyphs are named for the sides their double strokes reach;
// an end is a wall coming from one side that stops in a short single bar.
inline constexpr int BLANK_ENTRY = 0;
inline constexpr int WALL_DOWN_RIGHT_ENTRY = 1;       // ╔
inline constexpr int WALL_DOWN_LEFT_ENTRY = 2;        // ╗
inline constexpr int WALL_UP_RIGHT_ENTRY = 3;         // ╚
inline constexpr int WALL_UP_LEFT_ENTRY = 4;          // ╝
inline constexpr int WALL_VERTICAL_ENTRY = 5;         // ║
inline constexpr int WALL_HORIZONTAL_ENTRY = 6;       // ═
inline constexpr int WALL_TEE_RIGHT_ENTRY = 7;        // ╠
inline constexpr int WALL_TEE_DOWN_ENTRY = 8;         // ╦
inline constexpr int WALL_TEE_LEFT_ENTRY = 9;         // ╣
inline constexpr int WALL_TEE_UP_ENTRY = 10;          // ╩
inline constexpr int WALL_CROSS_ENTRY = 11;           // ╬
inline constexpr int WALL_END_FROM_UP_ENTRY = 12;     // ╨
inline constexpr int WALL_END_FROM_RIGHT_ENTRY = 13;  // ╞
inline constexpr int WALL_END_FROM_DOWN_ENTRY = 14;   // ╥
inline constexpr int WALL_END_FROM_LEFT_ENTRY = 15;   // ╡
inline constexpr int FLOOR_ENTRY = 16;                // ∙
inline constexpr int EXIT_ENTRY = 17;                 // ↑
inline constexpr int DOWN_ARROW_ENTRY = 18;           // ↓
inline constexpr int FULL_BLOCK_ENTRY = 19;           // █

// The codes of those entries as constants, for code that runs without the filled tables (the
// tools, constant tables). Play compares with the tables themselves.
inline constexpr uint8_t BLANK_GLYPH = BUILT_IN_GLYPHS[BLANK_ENTRY];
inline constexpr uint8_t WALL_DOWN_RIGHT = BUILT_IN_GLYPHS[WALL_DOWN_RIGHT_ENTRY];
inline constexpr uint8_t WALL_DOWN_LEFT = BUILT_IN_GLYPHS[WALL_DOWN_LEFT_ENTRY];
inline constexpr uint8_t WALL_UP_RIGHT = BUILT_IN_GLYPHS[WALL_UP_RIGHT_ENTRY];
inline constexpr uint8_t WALL_UP_LEFT = BUILT_IN_GLYPHS[WALL_UP_LEFT_ENTRY];
inline constexpr uint8_t WALL_VERTICAL = BUILT_IN_GLYPHS[WALL_VERTICAL_ENTRY];
inline constexpr uint8_t WALL_HORIZONTAL = BUILT_IN_GLYPHS[WALL_HORIZONTAL_ENTRY];
inline constexpr uint8_t WALL_TEE_RIGHT = BUILT_IN_GLYPHS[WALL_TEE_RIGHT_ENTRY];
inline constexpr uint8_t WALL_TEE_DOWN = BUILT_IN_GLYPHS[WALL_TEE_DOWN_ENTRY];
inline constexpr uint8_t WALL_TEE_LEFT = BUILT_IN_GLYPHS[WALL_TEE_LEFT_ENTRY];
inline constexpr uint8_t WALL_TEE_UP = BUILT_IN_GLYPHS[WALL_TEE_UP_ENTRY];
inline constexpr uint8_t WALL_CROSS = BUILT_IN_GLYPHS[WALL_CROSS_ENTRY];
inline constexpr uint8_t WALL_END_FROM_UP = BUILT_IN_GLYPHS[WALL_END_FROM_UP_ENTRY];
inline constexpr uint8_t WALL_END_FROM_RIGHT = BUILT_IN_GLYPHS[WALL_END_FROM_RIGHT_ENTRY];
inline constexpr uint8_t WALL_END_FROM_DOWN = BUILT_IN_GLYPHS[WALL_END_FROM_DOWN_ENTRY];
inline constexpr uint8_t WALL_END_FROM_LEFT = BUILT_IN_GLYPHS[WALL_END_FROM_LEFT_ENTRY];
inline constexpr uint8_t FLOOR_GLYPH = BUILT_IN_GLYPHS[FLOOR_ENTRY];
inline constexpr uint8_t EXIT_GLYPH = BUILT_IN_GLYPHS[EXIT_ENTRY];
inline constexpr uint8_t DOWN_ARROW_GLYPH = BUILT_IN_GLYPHS[DOWN_ARROW_ENTRY];
inline constexpr uint8_t FULL_BLOCK_GLYPH = BUILT_IN_GLYPHS[FULL_BLOCK_ENTRY];
inline constexpr uint8_t PLAYER_GLYPH = 1;

// Filled once by start-up (fillGlyphTables) and never changed. Play compares tiles with
// TileGlyphs[FLOOR_ENTRY] and TileGlyphs[EXIT_ENTRY].
extern uint8_t TileGlyphs[TILE_GLYPH_COUNT];
extern uint8_t EnemyGlyphChoices[ENEMY_GLYPH_COUNT];
extern uint8_t WhipGlyphs[WHIP_GLYPH_COUNT];

// Fills the three tables, in order, from BUILT_IN_GLYPHS.
void fillGlyphTables();

}  // namespace glyphcave
