// glyph_tables.h -- the glyph codes of tiles, enemies and the whip
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int TILE_GLYPH_COUNT = 20;
inline constexpr int ENEMY_GLYPH_COUNT = 20;
inline constexpr int WHIP_GLYPH_COUNT = 4;

// The glyph codes the game draws with, constant for the run. Play compares tiles with the named
// codes below (FLOOR_GLYPH, EXIT_GLYPH), which are these entries.
inline constexpr uint8_t TileGlyphs[TILE_GLYPH_COUNT] = {
    32, 201, 187, 200, 188, 186, 205, 204, 203, 185, 202, 206, 208, 198, 210, 181, 249, 24, 25, 219,
};
inline constexpr uint8_t EnemyGlyphChoices[ENEMY_GLYPH_COUNT] = {
    2, 21, 33, 64, 128, 132, 142, 145, 148, 153, 154, 157, 159, 228, 236, 237, 232, 233, 247, 239,
};
inline constexpr uint8_t WhipGlyphs[WHIP_GLYPH_COUNT] = {92, 179, 47, 196};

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

// The codes of those entries by name.
inline constexpr uint8_t BLANK_GLYPH = TileGlyphs[BLANK_ENTRY];
inline constexpr uint8_t WALL_DOWN_RIGHT = TileGlyphs[WALL_DOWN_RIGHT_ENTRY];
inline constexpr uint8_t WALL_DOWN_LEFT = TileGlyphs[WALL_DOWN_LEFT_ENTRY];
inline constexpr uint8_t WALL_UP_RIGHT = TileGlyphs[WALL_UP_RIGHT_ENTRY];
inline constexpr uint8_t WALL_UP_LEFT = TileGlyphs[WALL_UP_LEFT_ENTRY];
inline constexpr uint8_t WALL_VERTICAL = TileGlyphs[WALL_VERTICAL_ENTRY];
inline constexpr uint8_t WALL_HORIZONTAL = TileGlyphs[WALL_HORIZONTAL_ENTRY];
inline constexpr uint8_t WALL_TEE_RIGHT = TileGlyphs[WALL_TEE_RIGHT_ENTRY];
inline constexpr uint8_t WALL_TEE_DOWN = TileGlyphs[WALL_TEE_DOWN_ENTRY];
inline constexpr uint8_t WALL_TEE_LEFT = TileGlyphs[WALL_TEE_LEFT_ENTRY];
inline constexpr uint8_t WALL_TEE_UP = TileGlyphs[WALL_TEE_UP_ENTRY];
inline constexpr uint8_t WALL_CROSS = TileGlyphs[WALL_CROSS_ENTRY];
inline constexpr uint8_t WALL_END_FROM_UP = TileGlyphs[WALL_END_FROM_UP_ENTRY];
inline constexpr uint8_t WALL_END_FROM_RIGHT = TileGlyphs[WALL_END_FROM_RIGHT_ENTRY];
inline constexpr uint8_t WALL_END_FROM_DOWN = TileGlyphs[WALL_END_FROM_DOWN_ENTRY];
inline constexpr uint8_t WALL_END_FROM_LEFT = TileGlyphs[WALL_END_FROM_LEFT_ENTRY];
inline constexpr uint8_t FLOOR_GLYPH = TileGlyphs[FLOOR_ENTRY];
inline constexpr uint8_t EXIT_GLYPH = TileGlyphs[EXIT_ENTRY];
inline constexpr uint8_t DOWN_ARROW_GLYPH = TileGlyphs[DOWN_ARROW_ENTRY];
inline constexpr uint8_t FULL_BLOCK_GLYPH = TileGlyphs[FULL_BLOCK_ENTRY];
inline constexpr uint8_t PLAYER_GLYPH = 1;

}  // namespace glyphcave
