#include "png_render.h"

#include <gtest/gtest.h>

#include "shell/font.h"

namespace glyphcave::tools {
namespace {

uint32_t big32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

TEST(PngRenderTest, GlyphsLandInTheirCellsAndThePngIsWellFormed) {
    Canvas canvas;
    drawGlyph(canvas, FONT_8X16, 2, 3, 219, 0xFF0000, 0x000000);
    drawGlyph(canvas, FONT_8X16, 38, 1, 219, 0xFFFFFF, 0);  // off the grid: ignored
    EXPECT_EQ(canvas.pixels[static_cast<size_t>(16 * 800 + 16)], 0xFF0000u);
    EXPECT_EQ(canvas.pixels[static_cast<size_t>(16 * 800 + 15)], 0u);
    EXPECT_EQ(canvas.pixels[static_cast<size_t>(599 * 800)], 0u);

    const std::vector<uint8_t> png = encodePng(canvas);
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 800u * 600u * 3u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    EXPECT_EQ(big32(png, 8), 13u);  // IHDR length
    EXPECT_EQ(big32(png, 16), 800u);
    EXPECT_EQ(big32(png, 20), 600u);
    // IEND with its well-known CRC closes the file.
    EXPECT_EQ(big32(png, png.size() - 12), 0u);
    EXPECT_EQ(big32(png, png.size() - 4), 0xAE426082u);
}

}  // namespace
}  // namespace glyphcave::tools
