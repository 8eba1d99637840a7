// The picture files read through text-mode translation into the one buffer, and its drawing.
#include "shell/pictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "shell/file_access.h"
#include "shell/text_screen.h"

namespace glyphcave {

TitleArt titleArt;

void loadArt(const std::string& path) {
    std::vector<uint8_t> raw;
    // Every CR LF pair shrinks by one byte, so twice the picture (and one) always suffices.
    if (!readFileStart(path, 2 * ART_BYTES + 1, raw)) {
        return;
    }
    std::vector<uint8_t> text = textModeBytes(raw, ART_BYTES);
    std::memset(titleArt.glyphs, 0, sizeof titleArt.glyphs);
    std::copy(text.begin(), text.end(), &titleArt.glyphs[0][0]);
}

namespace {

bool isControlCode(uint8_t code) {
    return code == 7 || code == 8 || code == 9 || code == 10 || code == 13;
}

// Each print of a cell starts with a locate and paints only its own row, so rows drawn one after
// the other give the page and cursor of the columns drawn one after the other, unless a print
// before the last scrolls the grid in between: a line feed in the last row, or a tab there that
// wraps past column 100.
bool rowByRowKeepsTheOrder() {
    constexpr int LAST_TAB_STOP = (ART_COLUMNS - 1) / TAB_WIDTH * TAB_WIDTH + 1;
    const uint8_t* lastRow = titleArt.glyphs[ART_ROWS - 1];
    for (int col = 1; col < ART_COLUMNS; ++col) {
        uint8_t code = lastRow[col - 1];
        if (code == 10 || (code == 9 && col >= LAST_TAB_STOP)) {
            return false;
        }
    }
    return true;
}

void printCell(int row, int col) {
    locate(row, col);
    printGlyph(titleArt.glyphs[row - 1][col - 1], END_LINE);
}

}  // namespace

void drawArt() {
    if (!rowByRowKeepsTheOrder()) {
        for (int col = 1; col <= ART_COLUMNS; ++col) {
            for (int row = 1; row <= ART_ROWS; ++row) {
                printCell(row, col);
            }
        }
        return;
    }
    for (int row = 1; row <= ART_ROWS; ++row) {
        const uint8_t* codes = titleArt.glyphs[row - 1];
        // The last cell's print leaves the cursor and makes the scroll, so it is made as such.
        int painted = row == ART_ROWS ? ART_COLUMNS - 1 : ART_COLUMNS;
        int col = 1;
        if (std::none_of(codes, codes + painted, isControlCode)) {
            drawGlyphRow(row, 1, codes, painted);
            col = painted + 1;
        }
        for (; col <= ART_COLUMNS; ++col) {
            printCell(row, col);
        }
    }
}

void resetTitleArtForTest() {
    std::memset(titleArt.glyphs, 0, sizeof titleArt.glyphs);
}

}  // namespace glyphcave
