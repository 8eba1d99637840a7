// The printing rules: cursor, wrap, control codes, zones and the scroll, all on the work page.
#include "shell/text_screen.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/platform.h"
#include "shell/font.h"

namespace glyphcave {

TextScreen textScreen = {0, 0, 1, 1, 0xFFFFFF, 0x000000, false, 0};
namespace {

// The pixels of both pages, 0x00RRGGBB, rows top first.
uint32_t screenPages[PAGE_COUNT][SURFACE_PIXELS];

constexpr int GRID_PIXEL_ROWS = SCREEN_ROWS * CELL_HEIGHT;

// Every pattern of 8 pixels in the current colours, so a glyph row is one copy of 32 bytes.
// Rebuilt when a colour changes.
uint32_t rowPatterns[256][CELL_WIDTH];
uint32_t patternForeground = 0;
uint32_t patternBackground = 0;
bool patternsValid = false;

uint32_t* workPixels() {
    return screenPages[textScreen.workPage];
}

// The cells of each page that may differ from the colour it was last cleared to. Outside them
// the page is that colour, so a clear or a present in the same colour touches only them: a
// playfield covers a third of the screen's width.
struct Ink {
    uint32_t clearColour;
    int top, bottom, left, right;  // cells, inclusive; empty when top > bottom
};
Ink pageInk[PAGE_COUNT] = {{0, 1, 0, 1, 0}, {0, 1, 0, 1, 0}};

bool inkEmpty(const Ink& ink) {
    return ink.top > ink.bottom;
}

void addInk(Ink& ink, int top, int bottom, int left, int right) {
    if (inkEmpty(ink)) {
        ink = {ink.clearColour, top, bottom, left, right};
        return;
    }
    ink.top = std::min(ink.top, top);
    ink.bottom = std::max(ink.bottom, bottom);
    ink.left = std::min(ink.left, left);
    ink.right = std::max(ink.right, right);
}

void addWorkInk(int row, int col) {
    Ink& ink = pageInk[textScreen.workPage];
    if (inkEmpty(ink) || row < ink.top || row > ink.bottom || col < ink.left || col > ink.right) {
        addInk(ink, row, row, col, col);
    }
}

// Applies `action(firstPixel, pixelsPerRow)` to each pixel row of the cells of `ink`.
template <typename Action>
void forInkRows(const Ink& ink, Action action) {
    int width = (ink.right - ink.left + 1) * CELL_WIDTH;
    for (int y = (ink.top - 1) * CELL_HEIGHT; y < ink.bottom * CELL_HEIGHT; ++y) {
        action(y * SURFACE_WIDTH + (ink.left - 1) * CELL_WIDTH, width);
    }
}

// Fills pixels with one colour through the C library's wide-character fill, which writes a page
// in half the time of a plain loop; wchar_t is 32 bits wide wherever the game is built.
void fillPixels(uint32_t* pixels, size_t count, uint32_t colour) {
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(colour), count);
    } else {
        std::fill(pixels, pixels + count, colour);
    }
}

void showIfVisible() {
    if (textScreen.workPage == textScreen.visiblePage) {
        showPicture(screenPages[textScreen.visiblePage]);
    }
}

void buildPatterns() {
    for (int bits = 0; bits < 256; ++bits) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            bool lit = (bits & (0x80 >> x)) != 0;
            rowPatterns[bits][x] = lit ? textScreen.foreground : textScreen.background;
        }
    }
    patternForeground = textScreen.foreground;
    patternBackground = textScreen.background;
    patternsValid = true;
}

void updatePatterns() {
    if (!patternsValid || patternForeground != textScreen.foreground ||
        patternBackground != textScreen.background) {
        buildPatterns();
    }
}

void drawGlyphAt(int row, int col, uint8_t code) {
    updatePatterns();
    uint32_t* pixel =
        workPixels() + (row - 1) * CELL_HEIGHT * SURFACE_WIDTH + (col - 1) * CELL_WIDTH;
    addWorkInk(row, col);
    const uint8_t* glyph = FONT_8X16[code];
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        std::memcpy(pixel, rowPatterns[glyph[y]], sizeof rowPatterns[0]);
        pixel += SURFACE_WIDTH;
    }
}

void scrollGrid(int rows) {
    int kept = std::max(0, SCREEN_ROWS - rows);
    uint32_t* pixels = workPixels();
    int moved = std::min(rows, SCREEN_ROWS);
    std::memmove(pixels, pixels + moved * CELL_HEIGHT * SURFACE_WIDTH,
                 sizeof(uint32_t) * kept * CELL_HEIGHT * SURFACE_WIDTH);
    fillPixels(pixels + kept * CELL_HEIGHT * SURFACE_WIDTH,
               static_cast<size_t>(GRID_PIXEL_ROWS - kept * CELL_HEIGHT) * SURFACE_WIDTH,
               textScreen.background);
    Ink& ink = pageInk[textScreen.workPage];
    if (!inkEmpty(ink)) {
        ink.top = std::max(1, ink.top - moved);
        ink.bottom -= moved;
    }
    if (textScreen.background != ink.clearColour && kept < SCREEN_ROWS) {
        addInk(ink, kept + 1, SCREEN_ROWS, 1, SCREEN_COLUMNS);
    }
    textScreen.cursorRow -= rows;
    textScreen.rowsScrolled += static_cast<uint32_t>(rows);
}

void scrollIfBelowGrid() {
    if (textScreen.cursorRow > SCREEN_ROWS) {
        scrollGrid(textScreen.cursorRow - SCREEN_ROWS);
    }
}

void lineBreak() {
    textScreen.cursorCol = 1;
    ++textScreen.cursorRow;
}

// Draws one glyph at the cursor and steps on; true when it went into the last cell.
bool putGlyph(uint8_t code) {
    scrollIfBelowGrid();
    drawGlyphAt(textScreen.cursorRow, textScreen.cursorCol, code);
    bool lastCell = textScreen.cursorRow == SCREEN_ROWS && textScreen.cursorCol == SCREEN_COLUMNS;
    if (++textScreen.cursorCol > SCREEN_COLUMNS) {
        lineBreak();
    }
    return lastCell;
}

// Prints one byte; true when the byte ended by writing into the last cell.
bool putByte(uint8_t code) {
    switch (code) {
        case 7:
            beep();
            return false;
        case 8:
            if (textScreen.cursorCol > 1) {
                --textScreen.cursorCol;
            }
            return false;
        case 9: {
            bool lastCell = false;
            do {
                lastCell = putGlyph(' ');
            } while ((textScreen.cursorCol - 1) % TAB_WIDTH != 0);
            return lastCell;
        }
        case 10:
            lineBreak();
            return false;
        case 13:
            textScreen.cursorCol = 1;
            return false;
        default:
            return putGlyph(code);
    }
}

}  // namespace

void openTextScreen() {
    clearScreen();
}

void clearScreen() {
    Ink& ink = pageInk[textScreen.workPage];
    uint32_t* pixels = workPixels();
    if (ink.clearColour == textScreen.background) {
        if (!inkEmpty(ink)) {
            forInkRows(ink, [&](int first, int count) {
                fillPixels(pixels + first, static_cast<size_t>(count), ink.clearColour);
            });
        }
    } else {
        fillPixels(pixels, SURFACE_PIXELS, textScreen.background);
    }
    ink = {textScreen.background, 1, 0, 1, 0};
    textScreen.cursorRow = 1;
    textScreen.cursorCol = 1;
    textScreen.pendingScroll = false;
    showIfVisible();
}

void setColor(uint32_t foreground, uint32_t background) {
    textScreen.foreground = foreground & 0xFFFFFF;
    textScreen.background = background & 0xFFFFFF;
}

void setColor(uint32_t foreground) {
    textScreen.foreground = foreground & 0xFFFFFF;
}

void locate(int row, int col) {
    textScreen.pendingScroll = false;
    if ((row != 0 && (row < 1 || row > SCREEN_ROWS)) || col < 0 || col > SCREEN_COLUMNS) {
        return;
    }
    if (row != 0) {
        textScreen.cursorRow = row;
    }
    if (col != 0) {
        textScreen.cursorCol = col;
    }
}

void carryOutPendingScroll() {
    if (!textScreen.pendingScroll) {
        return;
    }
    textScreen.pendingScroll = false;
    textScreen.cursorRow = SCREEN_ROWS + 1;
    textScreen.cursorCol = 1;
    scrollGrid(1);
}

void printText(std::string_view text, PrintEnd end) {
    carryOutPendingScroll();
    bool lastCell = false;
    for (char c : text) {
        lastCell = putByte(static_cast<uint8_t>(c));
    }
    if (end == END_LINE || (end == END_ZONE && textScreen.cursorCol >= LAST_ZONE_COLUMN)) {
        putByte(13);
        putByte(10);
        lastCell = false;
    } else if (end == END_ZONE) {
        do {
            lastCell = putGlyph(' ');
        } while ((textScreen.cursorCol - 1) % ZONE_WIDTH != 0);
    }
    if (textScreen.cursorRow > SCREEN_ROWS) {
        if (lastCell && textScreen.cursorRow == SCREEN_ROWS + 1 && textScreen.cursorCol == 1) {
            // The last cell was just written: the scroll waits for the next print.
            textScreen.cursorRow = SCREEN_ROWS;
            textScreen.cursorCol = SCREEN_COLUMNS;
            textScreen.pendingScroll = true;
        } else {
            scrollIfBelowGrid();
        }
    }
    showIfVisible();
}

void printGlyph(uint8_t code, PrintEnd end) {
    bool control = code == 7 || code == 8 || code == 9 || code == 10 || code == 13;
    if (end == END_LINE && !control && !textScreen.pendingScroll &&
        textScreen.cursorRow <= SCREEN_ROWS) {
        // The print every picture and playfield is made of, one glyph and a line break, without
        // the general loop: the same rules, taken in one step.
        drawGlyphAt(textScreen.cursorRow, textScreen.cursorCol, code);
        textScreen.cursorRow += textScreen.cursorCol == SCREEN_COLUMNS ? 2 : 1;
        textScreen.cursorCol = 1;
        scrollIfBelowGrid();
        showIfVisible();
        return;
    }
    char byte = static_cast<char>(code);
    printText(std::string_view(&byte, 1), end);
}

void printUnsigned(uint8_t value, PrintEnd end) {
    printText(std::to_string(value), end);
}

void printSigned(int32_t value, PrintEnd end) {
    std::string text = std::to_string(value);
    if (value >= 0) {
        text.insert(text.begin(), ' ');  // not " " + text: GCC 12 warns falsely about that at -O3
    }
    printText(text, end);
}

void setPages(int workPage, int visiblePage) {
    if (workPage < 0 || workPage >= PAGE_COUNT || visiblePage < 0 || visiblePage >= PAGE_COUNT) {
        return;
    }
    textScreen.workPage = workPage;
    textScreen.visiblePage = visiblePage;
    showPicture(screenPages[visiblePage]);
}

void presentPage() {
    const Ink& from = pageInk[1];
    Ink& to = pageInk[0];
    if (from.clearColour != to.clearColour) {
        std::memcpy(screenPages[0], screenPages[1], sizeof screenPages[0]);
    } else if (!inkEmpty(from) || !inkEmpty(to)) {
        // Outside both pages' ink both are the same colour already.
        Ink both = to;
        if (!inkEmpty(from)) {
            addInk(both, from.top, from.bottom, from.left, from.right);
        }
        forInkRows(both, [](int first, int count) {
            std::memcpy(screenPages[0] + first, screenPages[1] + first,
                        sizeof(uint32_t) * static_cast<size_t>(count));
        });
    }
    to = from;
    showPicture(screenPages[textScreen.visiblePage]);
}

void drawGlyphRow(int row, int col, const uint8_t* codes, int count) {
    count = std::min(count, SCREEN_COLUMNS + 1 - col);
    if (row < 1 || row > SCREEN_ROWS || col < 1 || count <= 0) {
        return;
    }
    updatePatterns();
    addInk(pageInk[textScreen.workPage], row, row, col, col + count - 1);
    uint32_t* line =
        workPixels() + (row - 1) * CELL_HEIGHT * SURFACE_WIDTH + (col - 1) * CELL_WIDTH;
    // Line by line across the row, so the pixels are written in the order they lie in memory.
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        uint32_t* pixel = line;
        for (int i = 0; i < count; ++i) {
            std::memcpy(pixel, rowPatterns[FONT_8X16[codes[i]][y]], sizeof rowPatterns[0]);
            pixel += CELL_WIDTH;
        }
        line += SURFACE_WIDTH;
    }
    showIfVisible();
}

void drawInsertionMark(int row, int col) {
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLUMNS) {
        return;
    }
    uint32_t* pixel =
        workPixels() + (row * CELL_HEIGHT - 1) * SURFACE_WIDTH + (col - 1) * CELL_WIDTH;
    std::fill(pixel, pixel + CELL_WIDTH, textScreen.foreground);
    addWorkInk(row, col);
    showIfVisible();
}

const uint32_t* pagePicture(int page) {
    return screenPages[page == 1 ? 1 : 0];
}

void resetTextScreenForTest() {
    std::memset(screenPages, 0, sizeof screenPages);
    textScreen = {1, 0, 1, 1, 0xFFFFFF, 0x000000, false, 0};
    patternsValid = false;
    for (Ink& ink : pageInk) {
        ink = {0, 1, 0, 1, 0};
    }
}

bool inkIsTrueForTest() {
    for (int page = 0; page < PAGE_COUNT; ++page) {
        const Ink& ink = pageInk[page];
        for (int y = 0; y < SURFACE_HEIGHT; ++y) {
            for (int x = 0; x < SURFACE_WIDTH; ++x) {
                int row = y / CELL_HEIGHT + 1;
                int col = x / CELL_WIDTH + 1;
                bool inside = !inkEmpty(ink) && row >= ink.top && row <= ink.bottom &&
                              col >= ink.left && col <= ink.right;
                if (!inside && screenPages[page][y * SURFACE_WIDTH + x] != ink.clearColour) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace glyphcave
