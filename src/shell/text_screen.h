// text_screen.h -- the two 800 x 600 pages seen as a 100 x 37 grid of code page 437 glyphs
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace glyphcave {

inline constexpr int PAGE_COUNT = 2;
inline constexpr int ZONE_WIDTH = 14;
inline constexpr int LAST_ZONE_COLUMN = 85;
inline constexpr int TAB_WIDTH = 8;

// How a print ends: nothing, a line break (13, 10), or blanks up to the next 14-column zone.
enum PrintEnd : uint8_t { END_NONE, END_LINE, END_ZONE };

// The display as the game sees it. Written only by the operations below; set up by
// openTextScreen at start-up and kept for the whole run.
struct TextScreen {
    int workPage;
    int visiblePage;
    int cursorRow;  // 1..37 between prints
    int cursorCol;  // 1..100 between prints
    uint32_t foreground;
    uint32_t background;
    bool pendingScroll;
    uint32_t rowsScrolled;  // grows by every row any scroll moves; lets a line editor follow it
};
extern TextScreen textScreen;

// Lays the grid over the surface: clears the work page to the background, cursor to row 1,
// column 1. Start-up calls it once, after setPages.
void openTextScreen();

// Fills the whole work page with the background colour; cursor to row 1, column 1; cancels a
// pending scroll.
void clearScreen();
// Sets both colours, or the foreground alone. Applies to later drawing only.
void setColor(uint32_t foreground, uint32_t background);
void setColor(uint32_t foreground);
// Moves the cursor. 0 keeps that coordinate; a row outside 1..37 (other than 0) or a column
// outside 0..100 changes nothing. Always cancels a pending scroll.
void locate(int row, int col);
// Prints the bytes at the cursor by the printing rules, then the end.
void printText(std::string_view text, PrintEnd end);
void printGlyph(uint8_t code, PrintEnd end);
// Decimal digits, no blank.
void printUnsigned(uint8_t value, PrintEnd end);
// A blank or a minus sign, then the decimal digits.
void printSigned(int32_t value, PrintEnd end);
// Chooses the work page and the visible page (0 or 1); copies nothing.
void setPages(int workPage, int visiblePage);
// Copies page 1 onto page 0 and shows the visible page.
void presentPage();

// Paints `count` glyphs of `codes` into row `row` from column `col` on, in the current colours,
// as one print of each at its own cell would paint them; cells past column 100 are left out and
// the cursor does not move. Every byte is drawn as its glyph, control codes too, so a caller
// hands it only bytes that a print draws as glyphs.
void drawGlyphRow(int row, int col, const uint8_t* codes, int count);

// Carries out a pending scroll, as the start of a print does; nothing otherwise.
void carryOutPendingScroll();
// The line editor's insertion mark: a one-pixel line in the foreground colour along the bottom
// of the cell; the rest of the cell is left as it is. Cells off the grid are ignored.
void drawInsertionMark(int row, int col);

// Page 0 or 1 as the player would see it: 800 x 600 pixels, 0x00RRGGBB, rows top first. For
// tests and tools, which read what a page shows; the game itself never reads pixels back. The
// pointer stays valid until the next drawing, clearing or present.
const uint32_t* pagePicture(int page);

// Tests only: both pages black, cursor at 1,1, white on black, work page 1, visible page 0.
void resetTextScreenForTest();
// Tests only: whether each page is its clear colour outside the cells its drawing has touched,
// which lets clearScreen and presentPage skip the rest.
bool inkIsTrueForTest();

}  // namespace glyphcave
