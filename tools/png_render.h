// png_render.h -- 800 x 600 views of pictures and levels drawn in the game's font, as PNG files
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphcave::tools {

inline constexpr int CANVAS_WIDTH = 800;
inline constexpr int CANVAS_HEIGHT = 600;
inline constexpr int CANVAS_COLUMNS = 100;
inline constexpr int CANVAS_ROWS = 37;

using Font = uint8_t[256][16];

// Pixels 0x00RRGGBB, rows top first, all black to begin with. Owned by its maker.
struct Canvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(CANVAS_WIDTH * CANVAS_HEIGHT, 0);
};

// Draws one glyph in screen row 1..37, column 1..100; other places are ignored.
void drawGlyph(Canvas& canvas, const Font& font, int row, int col, uint8_t glyph,
               uint32_t foreground, uint32_t background);
// Draws code page 437 bytes from that cell on to the right, cut at column 100.
void drawText(Canvas& canvas, const Font& font, int row, int col, std::string_view text,
              uint32_t foreground, uint32_t background);

// The canvas as a PNG file: 8-bit RGB, stored without compression, so no library is needed.
std::vector<uint8_t> encodePng(const Canvas& canvas);
// Any picture as such a file: `pixels` holds width x height of them, rows top first.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace glyphcave::tools
