// font.h -- the 8 x 16 code page 437 glyphs, one byte per pixel row, high bit leftmost
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int FONT_GLYPHS = 256;
inline constexpr int FONT_ROWS = 16;

// The standard VGA font from Debian's console-data (default8x16.psf.gz), turned into data by
// tools/font/psf_to_cpp.py so the game needs no font file.
extern const uint8_t FONT_8X16[FONT_GLYPHS][FONT_ROWS];

}  // namespace glyphcave
