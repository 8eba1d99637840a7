// The glyph tables, filled once at start-up from the built-in glyph codes.
#include "shell/glyph_tables.h"

#include <algorithm>

namespace glyphcave {

uint8_t TileGlyphs[TILE_GLYPH_COUNT];
uint8_t EnemyGlyphChoices[ENEMY_GLYPH_COUNT];
uint8_t WhipGlyphs[WHIP_GLYPH_COUNT];

void fillGlyphTables() {
    std::copy_n(BUILT_IN_GLYPHS, TILE_GLYPH_COUNT, TileGlyphs);
    std::copy_n(BUILT_IN_GLYPHS + TILE_GLYPH_COUNT, ENEMY_GLYPH_COUNT, EnemyGlyphChoices);
    std::copy_n(BUILT_IN_GLYPHS + TILE_GLYPH_COUNT + ENEMY_GLYPH_COUNT, WHIP_GLYPH_COUNT,
                WhipGlyphs);
}

}  // namespace glyphcave
