#include "shell/glyph_tables.h"

#include <algorithm>

namespace glyphcave {

uint8_t TileGlyphs[TILE_GLYPH_COUNT];
uint8_t EnemyGlyphChoices[ENEMY_GLYPH_COUNT];
uint8_t WhipGlyphs[WHIP_GLYPH_COUNT];

namespace {

constexpr uint8_t BUILT_IN_GLYPHS[TILE_GLYPH_COUNT + ENEMY_GLYPH_COUNT + WHIP_GLYPH_COUNT] = {
    32,  201, 187, 200, 188, 186, 205, 204, 203, 185, 202, 206, 208, 198, 210,
    181, 249, 24,  25,  219, 2,   21,  33,  64,  128, 132, 142, 145, 148, 153,
    154, 157, 159, 228, 236, 237, 232, 233, 247, 239, 92,  179, 47,  196,
};

}  // namespace

void fillGlyphTables() {
    std::copy_n(BUILT_IN_GLYPHS, TILE_GLYPH_COUNT, TileGlyphs);
    std::copy_n(BUILT_IN_GLYPHS + TILE_GLYPH_COUNT, ENEMY_GLYPH_COUNT, EnemyGlyphChoices);
    std::copy_n(BUILT_IN_GLYPHS + TILE_GLYPH_COUNT + ENEMY_GLYPH_COUNT, WHIP_GLYPH_COUNT,
                WhipGlyphs);
}

}  // namespace glyphcave
