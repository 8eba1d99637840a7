// plain_screen.h -- the text screen's rules done the plain way, a reference for the real one
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/text_screen.h"

namespace glyphcave::test {

// Two whole 800 x 600 pages in screen order: a scroll moves the grid's pixels, a clear fills
// the page, a present copies it. Same operations and arguments as the text screen's.
struct PlainScreen {
    std::vector<uint32_t> pages[PAGE_COUNT] = {std::vector<uint32_t>(SURFACE_PIXELS),
                                               std::vector<uint32_t>(SURFACE_PIXELS)};
    int workPage = 1;
    int visiblePage = 0;
    int row = 1;
    int col = 1;
    uint32_t foreground = 0xFFFFFF;
    uint32_t background = 0x000000;
    bool pendingScroll = false;
    uint32_t rowsScrolled = 0;
    int beeps = 0;

    void clearScreen();
    void setColor(uint32_t newForeground, uint32_t newBackground);
    void setColor(uint32_t newForeground);
    void locate(int newRow, int newCol);
    void printText(std::string_view text, PrintEnd end);
    void setPages(int newWork, int newVisible);
    void presentPage();
    void carryOutPendingScroll();
    void drawInsertionMark(int markRow, int markCol);
    void drawGlyphRow(int glyphRow, int firstCol, const uint8_t* codes, int count);

private:
    void scroll(int rows);
    void drawGlyph(int glyphRow, int glyphCol, uint8_t code);
    // Draws a glyph at the cursor, scrolling first when the cursor is below the grid, and steps
    // on; true when it went into the last cell.
    bool putGlyph(uint8_t code);
};

}  // namespace glyphcave::test
