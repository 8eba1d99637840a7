// screen_reader.h -- reads what the player sees back from page pixels: glyphs, colours, text
#pragma once

#include <cstdint>
#include <string>

namespace glyphcave::test {

struct Cell {
    int glyph;  // code page 437 code, 32 for a blank cell, -1 when no glyph matches
    uint32_t foreground;
    uint32_t background;
};

// The cell at screen row 1..37 and column 1..100 of an 800 x 600 picture.
Cell readCell(const uint32_t* pixels, int row, int col);
// True when the cell shows exactly that glyph in those colours, pixel for pixel.
bool cellShows(const uint32_t* pixels, int row, int col, uint8_t glyph, uint32_t foreground,
               uint32_t background);
// Whether two codes draw the same bitmap (0, 32 and 255 are all blank).
bool sameGlyph(int a, int b);
// One row as UTF-8 text, columns `fromCol` to `toCol`; unreadable cells show as '?'.
std::string rowText(const uint32_t* pixels, int row, int fromCol = 1, int toCol = 100);
// The whole grid, 37 lines, trailing blanks removed.
std::string pageText(const uint32_t* pixels);
// Whether two 800 x 600 pictures are the same, pixel for pixel; false when either is missing.
bool samePicture(const uint32_t* a, const uint32_t* b);
// The 24-bit colour of one pixel.
uint32_t pixelAt(const uint32_t* pixels, int x, int y);

}  // namespace glyphcave::test
