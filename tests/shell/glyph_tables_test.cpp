#include "shell/glyph_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace glyphcave {
namespace {

// Taking the array by reference keeps its length N, so a table of another size fails the
// comparison as well.
template <size_t N>
std::vector<int> codes(const uint8_t (&table)[N]) {
    return std::vector<int>(std::begin(table), std::end(table));
}

// The codes written out here, not taken from the list, so that a swapped entry shows.
TEST(GlyphTablesTest, TablesHoldTheBuiltInCodesInOrder) {
    EXPECT_EQ(codes(TileGlyphs),
              (std::vector<int>{32,  201, 187, 200, 188, 186, 205, 204, 203, 185,
                                202, 206, 208, 198, 210, 181, 249, 24,  25,  219}));
    EXPECT_EQ(codes(EnemyGlyphChoices),
              (std::vector<int>{2,   21,  33,  64,  128, 132, 142, 145, 148, 153,
                                154, 157, 159, 228, 236, 237, 232, 233, 247, 239}));
    EXPECT_EQ(codes(WhipGlyphs), (std::vector<int>{92, 179, 47, 196}));
}

TEST(GlyphTablesTest, NamedCodesAreTheirEntries) {
    const struct {
        int entry;
        uint8_t code;
    } named[] = {
        {BLANK_ENTRY, BLANK_GLYPH},
        {WALL_DOWN_RIGHT_ENTRY, WALL_DOWN_RIGHT},
        {WALL_DOWN_LEFT_ENTRY, WALL_DOWN_LEFT},
        {WALL_UP_RIGHT_ENTRY, WALL_UP_RIGHT},
        {WALL_UP_LEFT_ENTRY, WALL_UP_LEFT},
        {WALL_VERTICAL_ENTRY, WALL_VERTICAL},
        {WALL_HORIZONTAL_ENTRY, WALL_HORIZONTAL},
        {WALL_TEE_RIGHT_ENTRY, WALL_TEE_RIGHT},
        {WALL_TEE_DOWN_ENTRY, WALL_TEE_DOWN},
        {WALL_TEE_LEFT_ENTRY, WALL_TEE_LEFT},
        {WALL_TEE_UP_ENTRY, WALL_TEE_UP},
        {WALL_CROSS_ENTRY, WALL_CROSS},
        {WALL_END_FROM_UP_ENTRY, WALL_END_FROM_UP},
        {WALL_END_FROM_RIGHT_ENTRY, WALL_END_FROM_RIGHT},
        {WALL_END_FROM_DOWN_ENTRY, WALL_END_FROM_DOWN},
        {WALL_END_FROM_LEFT_ENTRY, WALL_END_FROM_LEFT},
        {FLOOR_ENTRY, FLOOR_GLYPH},
        {EXIT_ENTRY, EXIT_GLYPH},
        {DOWN_ARROW_ENTRY, DOWN_ARROW_GLYPH},
        {FULL_BLOCK_ENTRY, FULL_BLOCK_GLYPH},
    };
    for (int entry = 0; entry < TILE_GLYPH_COUNT; ++entry) {
        EXPECT_EQ(named[entry].entry, entry);
        EXPECT_EQ(named[entry].code, TileGlyphs[entry]) << "entry " << entry;
    }
    EXPECT_EQ(FLOOR_GLYPH, 249);
    EXPECT_EQ(EXIT_GLYPH, 24);
}

}  // namespace
}  // namespace glyphcave
