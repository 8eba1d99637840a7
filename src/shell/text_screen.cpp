// The printing rules: cursor, wrap, control codes, zones and the scroll, all on the work page.
#include "shell/text_screen.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/platform.h"
#include "platform/ring_picture.h"
#include "shell/font.h"
#include "shell/input_state.h"

namespace glyphcave {

TextScreen textScreen = {0, 0, 1, 1, 0xFFFFFF, 0x000000, false, 0};

namespace {

constexpr int ROW_PIXELS = CELL_HEIGHT * SURFACE_WIDTH;  // one row of cells

// The pixels of both pages, 0x00RRGGBB. The 37 rows of cells lie in the first 592 pixel rows as
// a ring, screen row 1 at ring row `pageTop`, so a scroll moves pageTop and clears the rows that
// come in at the bottom instead of moving the page; the 8 pixel rows below the grid stay put.
// Aligned to cache lines, so that no glyph row of a cell is split across two.
alignas(64) uint32_t pagePixels[PAGE_COUNT][SURFACE_PIXELS];
int pageTop[PAGE_COUNT] = {0, 0};

// Every pattern of 8 pixels in a pair of colours, so a glyph row is one copy of 32 bytes. The
// sets of the last few pairs are kept, as every redraw of the playfield goes through four.
constexpr int PATTERN_SETS = 4;
struct PatternSet {
    alignas(64) uint32_t rows[256][CELL_WIDTH];
    uint32_t foreground;
    uint32_t background;
    bool valid;
};
PatternSet patternSets[PATTERN_SETS];
int nextPatternSet = 0;
// The set of the current colours, once updatePatterns has run.
const PatternSet* currentPatterns = nullptr;

// The ring row (0..36) that holds screen row `row` (1..37) of the page.
int ringRow(int page, int row) {
    int ring = pageTop[page] + row - 1;
    return ring < SCREEN_ROWS ? ring : ring - SCREEN_ROWS;
}

// The top left pixel of the cell at screen row `row`, column `col` of the work page.
uint32_t* workCell(int row, int col) {
    int page = textScreen.workPage;
    return pagePixels[page] + ringRow(page, row) * ROW_PIXELS + (col - 1) * CELL_WIDTH;
}

// The cells of each page that may differ from the colour it was last cleared to, by ring row.
// Outside them the page is that colour, and so are the pixel rows below the grid, so a clear or
// a present in the same colour touches only them: a playfield covers a third of the screen's
// width.
struct Ink {
    uint32_t clearColour;
    int top, bottom;  // ring rows 0..36, inclusive; empty when top > bottom
    int left, right;  // columns 1..100, inclusive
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

// Screen row `row` from column `left` to `right` of the work page is drawn on.
void addWorkInk(int row, int left, int right) {
    Ink& ink = pageInk[textScreen.workPage];
    int ring = ringRow(textScreen.workPage, row);
    if (inkEmpty(ink) || ring < ink.top || ring > ink.bottom || left < ink.left ||
        right > ink.right) {
        addInk(ink, ring, ring, left, right);
    }
}

// Applies `action(firstPixel, pixelCount)` to each run of pixels of the cells of `ink`: one run
// per pixel row, or a single run when the ink spans the whole width.
template <typename Action>
void forInkRuns(const Ink& ink, Action action) {
    int first = ink.top * ROW_PIXELS + (ink.left - 1) * CELL_WIDTH;
    int lines = (ink.bottom - ink.top + 1) * CELL_HEIGHT;
    if (ink.left == 1 && ink.right == SCREEN_COLUMNS) {
        action(first, lines * SURFACE_WIDTH);
        return;
    }
    int width = (ink.right - ink.left + 1) * CELL_WIDTH;
    for (int line = 0; line < lines; ++line) {
        action(first + line * SURFACE_WIDTH, width);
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

void showPage(int page) {
    showPicture(pagePixels[page], pageTop[page] * CELL_HEIGHT);
}

void showIfVisible() {
    if (textScreen.workPage == textScreen.visiblePage) {
        showPage(textScreen.visiblePage);
    }
}

void buildPatterns(PatternSet& set) {
    for (int bits = 0; bits < 256; ++bits) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            bool lit = (bits & (0x80 >> x)) != 0;
            set.rows[bits][x] = lit ? textScreen.foreground : textScreen.background;
        }
    }
    set.foreground = textScreen.foreground;
    set.background = textScreen.background;
    set.valid = true;
}

void updatePatterns() {
    auto current = [](const PatternSet& set) {
        return set.valid && set.foreground == textScreen.foreground &&
               set.background == textScreen.background;
    };
    if (currentPatterns != nullptr && current(*currentPatterns)) {
        return;
    }
    for (const PatternSet& set : patternSets) {
        if (current(set)) {
            currentPatterns = &set;
            return;
        }
    }
    PatternSet& set = patternSets[nextPatternSet];
    nextPatternSet = (nextPatternSet + 1) % PATTERN_SETS;
    buildPatterns(set);
    currentPatterns = &set;
}

// One row of a glyph in four moves of 8 bytes, which the sanitizers of the test builds check in
// line, where a copy of 32 bytes is a call of their own.
void drawPatternRow(uint32_t* pixel, uint8_t bits) {
    const uint32_t* pattern = currentPatterns->rows[bits];
    for (int x = 0; x < CELL_WIDTH; x += 2) {
        uint64_t two;
        std::memcpy(&two, pattern + x, sizeof two);
        std::memcpy(pixel + x, &two, sizeof two);
    }
}

void drawGlyphAt(int row, int col, uint8_t code) {
    updatePatterns();
    uint32_t* pixel = workCell(row, col);
    addWorkInk(row, col, col);
    const uint8_t* glyph = FONT_8X16[code];
#pragma GCC unroll 16
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        drawPatternRow(pixel, glyph[y]);
        pixel += SURFACE_WIDTH;
    }
}

// The top `rows` rows leave the grid and come back at the bottom in the background colour: the
// ring turns, and only the rows that come in are written.
void scrollGrid(int rows) {
    int page = textScreen.workPage;
    int moved = std::min(rows, SCREEN_ROWS);
    pageTop[page] = ringRow(page, moved + 1);
    Ink& ink = pageInk[page];
    for (int row = SCREEN_ROWS - moved + 1; row <= SCREEN_ROWS; ++row) {
        int ring = ringRow(page, row);
        bool inked = !inkEmpty(ink) && ring >= ink.top && ring <= ink.bottom;
        if (textScreen.background != ink.clearColour) {
            addInk(ink, ring, ring, 1, SCREEN_COLUMNS);
        } else if (!inked) {
            continue;  // the row is the clear colour already
        }
        fillPixels(pagePixels[page] + ring * ROW_PIXELS, ROW_PIXELS, textScreen.background);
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
    uint32_t* pixels = pagePixels[textScreen.workPage];
    if (ink.clearColour == textScreen.background) {
        if (!inkEmpty(ink)) {
            forInkRuns(ink, [&](int first, int count) {
                fillPixels(pixels + first, static_cast<size_t>(count), ink.clearColour);
            });
        }
    } else {
        fillPixels(pixels, SURFACE_PIXELS, textScreen.background);
    }
    ink = {textScreen.background, 1, 0, 1, 0};
    pageTop[textScreen.workPage] = 0;  // every row is the same colour now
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
    showPage(visiblePage);
}

void presentPage() {
    // A driver's play, or a replay being verified, is never shown: the visible page keeps what
    // it had.
    if (!playPresented()) {
        return;
    }
    const Ink& from = pageInk[1];
    Ink& to = pageInk[0];
    if (from.clearColour != to.clearColour) {
        std::memcpy(pagePixels[0], pagePixels[1], sizeof pagePixels[0]);
    } else if (!inkEmpty(from) || !inkEmpty(to)) {
        // Outside both pages' ink both are the same colour already, whatever their rings.
        Ink both = to;
        if (!inkEmpty(from)) {
            addInk(both, from.top, from.bottom, from.left, from.right);
        }
        forInkRuns(both, [](int first, int count) {
            std::memcpy(pagePixels[0] + first, pagePixels[1] + first,
                        sizeof(uint32_t) * static_cast<size_t>(count));
        });
    }
    to = from;
    pageTop[0] = pageTop[1];
    showPage(textScreen.visiblePage);
}

void drawGlyphRow(int row, int col, const uint8_t* codes, int count) {
    count = std::min(count, SCREEN_COLUMNS + 1 - col);
    if (row < 1 || row > SCREEN_ROWS || col < 1 || count <= 0) {
        return;
    }
    updatePatterns();
    addWorkInk(row, col, col + count - 1);
    uint32_t* cell = workCell(row, col);
    for (int i = 0; i < count; ++i) {
        const uint8_t* glyph = FONT_8X16[codes[i]];
        uint32_t* pixel = cell;
#pragma GCC unroll 16
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            drawPatternRow(pixel, glyph[y]);
            pixel += SURFACE_WIDTH;
        }
        cell += CELL_WIDTH;
    }
    showIfVisible();
}

void drawInsertionMark(int row, int col) {
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLUMNS) {
        return;
    }
    uint32_t* pixel = workCell(row, col) + (CELL_HEIGHT - 1) * SURFACE_WIDTH;
    std::fill(pixel, pixel + CELL_WIDTH, textScreen.foreground);
    addWorkInk(row, col, col);
    showIfVisible();
}

const uint32_t* pagePicture(int page) {
    page = page == 1 ? 1 : 0;
    int top = pageTop[page];
    if (top == 0) {
        return pagePixels[page];
    }
    // Turned in place so that screen row 1 comes first: the same picture, read without a copy
    // from now on.
    uint32_t* pixels = pagePixels[page];
    unwrapPicture(pixels, top * CELL_HEIGHT);
    pageTop[page] = 0;
    Ink& ink = pageInk[page];
    if (!inkEmpty(ink)) {
        int newTop = ink.top - top;
        int newBottom = ink.bottom - top;
        if (newTop < 0 && newBottom >= 0) {
            newTop = 0;  // the ink's rows now lie at both ends: keep them all
            newBottom = SCREEN_ROWS - 1;
        } else if (newTop < 0) {
            newTop += SCREEN_ROWS;
            newBottom += SCREEN_ROWS;
        }
        ink.top = newTop;
        ink.bottom = newBottom;
    }
    if (page == textScreen.visiblePage) {
        showPage(page);
    }
    return pixels;
}

void resetTextScreenForTest() {
    std::memset(pagePixels, 0, sizeof pagePixels);
    pageTop[0] = 0;
    pageTop[1] = 0;
    textScreen = {1, 0, 1, 1, 0xFFFFFF, 0x000000, false, 0};
    for (PatternSet& set : patternSets) {
        set.valid = false;
    }
    currentPatterns = nullptr;
    for (Ink& ink : pageInk) {
        ink = {0, 1, 0, 1, 0};
    }
}

bool inkIsTrueForTest() {
    for (int page = 0; page < PAGE_COUNT; ++page) {
        const Ink& ink = pageInk[page];
        for (int y = 0; y < SURFACE_HEIGHT; ++y) {
            for (int x = 0; x < SURFACE_WIDTH; ++x) {
                int ring = y / CELL_HEIGHT;  // 37 for the rows below the grid, never inked
                int col = x / CELL_WIDTH + 1;
                bool inside = !inkEmpty(ink) && ring >= ink.top && ring <= ink.bottom &&
                              col >= ink.left && col <= ink.right;
                if (!inside && pagePixels[page][y * SURFACE_WIDTH + x] != ink.clearColour) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace glyphcave
