/*
 * Models the text screen with two full pixel pages and a cursor, moving real pixels for a scroll.
 * Text goes from printText through putGlyph to drawGlyph on the work page, and the cursor may
 * stand below the grid until something has to be drawn or the print ends. A scroll caused by
 * filling the last cell is held back in pendingScroll, which the next print carries out and a
 * locate or clear cancels.
 */
#include "support/plain_screen.h"

#include <algorithm>

#include "shell/font.h"

namespace glyphcave::test {

void PlainScreen::clearScreen() {
    std::fill(pages[workPage].begin(), pages[workPage].end(), background);
    row = 1;
    col = 1;
    pendingScroll = false;
}

void PlainScreen::setColor(uint32_t newForeground, uint32_t newBackground) {
    // Colours keep their low 24 bits only, so pixel comparisons need not care about the top byte.
    foreground = newForeground & 0xFFFFFF;
    background = newBackground & 0xFFFFFF;
}

void PlainScreen::setColor(uint32_t newForeground) {
    foreground = newForeground & 0xFFFFFF;
}

void PlainScreen::locate(int newRow, int newCol) {
    // This comes before the range check, so even a rejected locate cancels the held-back scroll.
    pendingScroll = false;
    bool rowOk = newRow == 0 || (newRow >= 1 && newRow <= SCREEN_ROWS);
    bool colOk = newCol >= 0 && newCol <= SCREEN_COLUMNS;
    if (!rowOk || !colOk) {
        return;
    }
    // A 0 keeps that coordinate as it was: locate(0, 5) moves to column 5 of the same row.
    row = newRow == 0 ? row : newRow;
    col = newCol == 0 ? col : newCol;
}

void PlainScreen::scroll(int rows) {
    std::vector<uint32_t>& page = pages[workPage];
    // Capped at the grid's height, since scrolling further only blanks everything; the cursor and
    // the count below still use the full number.
    int lines = std::min(rows, SCREEN_ROWS) * CELL_HEIGHT;
    int gridLines = SCREEN_ROWS * CELL_HEIGHT;
    // Going from top to bottom, each line is read from further down before it is overwritten
    // itself. Pixels below the last text row stay put.
    for (int y = 0; y < gridLines; ++y) {
        uint32_t* line = page.data() + y * SURFACE_WIDTH;
        if (y + lines < gridLines) {
            std::copy(line + lines * SURFACE_WIDTH, line + (lines + 1) * SURFACE_WIDTH, line);
        } else {
            std::fill(line, line + SURFACE_WIDTH, background);
        }
    }
    row -= rows;
    rowsScrolled += static_cast<uint32_t>(rows);
}

void PlainScreen::drawGlyph(int glyphRow, int glyphCol, uint8_t code) {
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            // The highest bit of a font byte is the leftmost pixel.
            bool lit = (FONT_8X16[code][y] >> (CELL_WIDTH - 1 - x)) & 1;
            int pixel = ((glyphRow - 1) * CELL_HEIGHT + y) * SURFACE_WIDTH +
                        (glyphCol - 1) * CELL_WIDTH + x;
            pages[workPage][pixel] = lit ? foreground : background;
        }
    }
}

bool PlainScreen::putGlyph(uint8_t code) {
    // After a wrap or line feed the cursor may be below the grid; the scroll happens only now that
    // a glyph needs the room.
    if (row > SCREEN_ROWS) {
        scroll(row - SCREEN_ROWS);
    }
    drawGlyph(row, col, code);
    bool last = row == SCREEN_ROWS && col == SCREEN_COLUMNS;
    ++col;
    if (col > SCREEN_COLUMNS) {
        col = 1;
        ++row;
    }
    return last;
}

void PlainScreen::printText(std::string_view text, PrintEnd end) {
    carryOutPendingScroll();
    // Whether the last byte handled wrote into the last cell; any later byte forgets it.
    bool wroteLastCell = false;
    auto put = [&](uint8_t byte) {
        wroteLastCell = false;
        if (byte == 7) {
            ++beeps;
        } else if (byte == 8) {
            col = std::max(1, col - 1);
        } else if (byte == 9) {
            // A tab writes at least one blank and stops at columns 1, 9, 17 and so on; from column
            // 9 it fills 9 to 16. Wrapping to column 1 ends it too.
            do {
                wroteLastCell = putGlyph(' ');
            } while (col % 8 != 1);
        } else if (byte == 10) {
            col = 1;
            ++row;
        } else if (byte == 13) {
            col = 1;
        } else {
            wroteLastCell = putGlyph(byte);
        }
    };
    for (char c : text) {
        put(static_cast<uint8_t>(c));
    }
    // Zones are 14 columns wide and start at 1, 15, 29 up to 85. From column 85 on, a zone end
    // acts as a line end.
    if (end == END_LINE || (end == END_ZONE && col >= 85)) {
        put(13);
        put(10);
    } else if (end == END_ZONE) {
        do {
            wroteLastCell = putGlyph(' ');
        } while (col % 14 != 1);
    }
    // The cursor goes back onto the last cell and the page stays unscrolled, so a full bottom row
    // remains visible until the next print.
    if (row > SCREEN_ROWS && wroteLastCell) {
        row = SCREEN_ROWS;
        col = SCREEN_COLUMNS;
        pendingScroll = true;
    } else if (row > SCREEN_ROWS) {
        // This can be two rows: text that fills the last cell wraps one row below the grid, and a
        // line end then adds another.
        scroll(row - SCREEN_ROWS);
    }
}

void PlainScreen::setPages(int newWork, int newVisible) {
    if (newWork < 0 || newWork > 1 || newVisible < 0 || newVisible > 1) {
        return;
    }
    workPage = newWork;
    visiblePage = newVisible;
}

void PlainScreen::presentPage() {
    // Copies page 1 to page 0 whatever the current work and visible pages are.
    pages[0] = pages[1];
}

void PlainScreen::carryOutPendingScroll() {
    if (pendingScroll) {
        pendingScroll = false;
        // One row below the grid, so that the scroll brings the cursor to column 1 of the bottom
        // row.
        row = SCREEN_ROWS + 1;
        col = 1;
        scroll(1);
    }
}

void PlainScreen::drawInsertionMark(int markRow, int markCol) {
    if (markRow < 1 || markRow > SCREEN_ROWS || markCol < 1 || markCol > SCREEN_COLUMNS) {
        return;
    }
    // The lowest pixel line of the cell; the rest of the glyph is left as drawn.
    uint32_t* line = pages[workPage].data() + (markRow * CELL_HEIGHT - 1) * SURFACE_WIDTH +
                     (markCol - 1) * CELL_WIDTH;
    std::fill(line, line + CELL_WIDTH, foreground);
}

void PlainScreen::drawGlyphRow(int glyphRow, int firstCol, const uint8_t* codes, int count) {
    if (glyphRow < 1 || glyphRow > SCREEN_ROWS || firstCol < 1) {
        return;
    }
    for (int i = 0; i < count && firstCol + i <= SCREEN_COLUMNS; ++i) {
        drawGlyph(glyphRow, firstCol + i, codes[i]);
    }
}

}  // namespace glyphcave::test
