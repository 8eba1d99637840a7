/*
 * Reads text back from screen pixels by matching each cell against the font. readCell reduces a
 * cell to at most two colours, tries each as the background and looks the resulting bitmap up in a
 * table built on first use; rowText and pageText string the results together. cellShows goes the
 * other way and checks a cell against an expected glyph and colours.
 */
#include "support/screen_reader.h"

#include <array>
#include <cstring>
#include <map>

#include "platform/code_page_437.h"
#include "platform/platform.h"
#include "shell/font.h"
#include "shell/text_screen.h"

namespace glyphcave::test {

namespace {

using Bitmap = std::array<uint8_t, FONT_ROWS>;

const std::map<Bitmap, int>& glyphsByBitmap() {
    static const std::map<Bitmap, int> table = [] {
        std::map<Bitmap, int> byBitmap;
        // Counting down lets a lower code overwrite a higher one with the same bitmap.
        for (int code = 255; code >= 0; --code) {
            Bitmap bitmap;
            std::memcpy(bitmap.data(), FONT_8X16[code], FONT_ROWS);
            byBitmap[bitmap] = code;  // the lowest code wins, except that blank stays 32
        }
        Bitmap blank{};
        byBitmap[blank] = 32;
        return byBitmap;
    }();
    return table;
}

const uint32_t* cellOrigin(const uint32_t* pixels, int row, int col) {
    return pixels + (row - 1) * CELL_HEIGHT * SURFACE_WIDTH + (col - 1) * CELL_WIDTH;
}

int lookUp(const uint32_t* origin, uint32_t background) {
    Bitmap bitmap{};
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            if ((origin[y * SURFACE_WIDTH + x] & 0xFFFFFF) != background) {
                // Bits are packed as in the font, leftmost pixel highest, or the lookup would find
                // nothing.
                bitmap[y] |= static_cast<uint8_t>(0x80 >> x);
            }
        }
    }
    auto found = glyphsByBitmap().find(bitmap);
    return found == glyphsByBitmap().end() ? -1 : found->second;
}

}  // namespace

bool samePicture(const uint32_t* a, const uint32_t* b) {
    // Compares all 32 bits of each pixel, while the other readers here ignore the top byte. A null
    // picture equals nothing, not even another null.
    return a != nullptr && b != nullptr && std::memcmp(a, b, SURFACE_PIXELS * sizeof *a) == 0;
}

uint32_t pixelAt(const uint32_t* pixels, int x, int y) {
    return pixels[y * SURFACE_WIDTH + x] & 0xFFFFFF;
}

Cell readCell(const uint32_t* pixels, int row, int col) {
    const uint32_t* origin = cellOrigin(pixels, row, col);
    uint32_t colours[3];
    int counts[3] = {0, 0, 0};
    int distinct = 0;
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            uint32_t c = origin[y * SURFACE_WIDTH + x] & 0xFFFFFF;
            int i = 0;
            while (i < distinct && colours[i] != c) {
                ++i;
            }
            if (i == distinct) {
                if (distinct == 2) {
                    // A third colour can't come from a single glyph, which has one foreground and
                    // one background.
                    return {-1, 0, 0};
                }
                colours[distinct++] = c;
            }
            ++counts[i];
        }
    }
    if (distinct == 1) {
        // A cell of one colour reads as a blank in that colour, so a glyph with every pixel lit
        // can't be told from a space here; cellShows can tell them apart when given the colours.
        return {32, colours[0], colours[0]};
    }
    // Try the colour with more pixels as the background first, unless the other one is black.
    int first = counts[0] >= counts[1] ? 0 : 1;
    // A dense glyph can have more lit pixels than background: with 100 white and 28 black ones,
    // the count alone would pick white and might match the inverse of the glyph meant.
    if (colours[1 - first] == 0) {
        first = 1 - first;
    }
    // The second attempt swaps the roles, for a cell whose bitmap is in the font only the other
    // way round.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int bg = attempt == 0 ? first : 1 - first;
        int glyph = lookUp(origin, colours[bg]);
        if (glyph >= 0) {
            return {glyph, colours[1 - bg], colours[bg]};
        }
    }
    return {-1, colours[0], colours[1]};
}

bool cellShows(const uint32_t* pixels, int row, int col, uint8_t glyph, uint32_t foreground,
               uint32_t background) {
    const uint32_t* origin = cellOrigin(pixels, row, col);
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            // Both colours must have a zero top byte, since the pixel is masked before it is
            // compared.
            bool lit = (FONT_8X16[glyph][y] & (0x80 >> x)) != 0;
            if ((origin[y * SURFACE_WIDTH + x] & 0xFFFFFF) != (lit ? foreground : background)) {
                return false;
            }
        }
    }
    return true;
}

bool sameGlyph(int a, int b) {
    if (a < 0 || b < 0 || a > 255 || b > 255) {
        // Numbers outside the font have no bitmap to compare, so an unreadable -1 matches only
        // another -1.
        return a == b;
    }
    // Different codes count as the same when they look alike, because readCell can return just one
    // code per bitmap.
    return std::memcmp(FONT_8X16[a], FONT_8X16[b], FONT_ROWS) == 0;
}

std::string rowText(const uint32_t* pixels, int row, int fromCol, int toCol) {
    std::string text;
    for (int col = fromCol; col <= toCol; ++col) {
        int glyph = readCell(pixels, row, col).glyph;
        if (glyph < 0) {
            text += '?';
        } else if (glyph == 0 || glyph == 32 || glyph == 255) {
            text += ' ';
        } else {
            appendUtf8(text, CP437_UNICODE[glyph]);
        }
    }
    return text;
}

std::string pageText(const uint32_t* pixels) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        std::string line = rowText(pixels, row);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased and only the newline remains.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace glyphcave::test
