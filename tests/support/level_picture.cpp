/*
 * Translates between text pictures and level tiles in both directions. forEachMark walks a picture
 * character by character for both drawRows overloads, which differ only in whether they write to
 * the level store or to a map image. In the other direction textPicture asks a callback for each
 * cell's mark, and rowsText supplies one that reads the store.
 */
#include "support/level_picture.h"

#include "platform/code_page_437.h"
#include "shell/glyph_tables.h"

namespace glyphcave::test {

uint8_t glyphOfMark(char32_t mark) {
    switch (mark) {
        case U'.':
        case U'@':
            return FLOOR_GLYPH;
        case U'^':
            return EXIT_GLYPH;
        case U'#':
            return WALL_HORIZONTAL;
        case U'o':
            return 0;
        default: {
            const int code = cp437FromUnicode(mark);
            // A negative code means the character has no glyph in the code page.
            return static_cast<uint8_t>(code < 0 ? '?' : code);
        }
    }
}

char32_t markOfGlyph(uint8_t glyph, bool start) {
    // The start shows only on floor; on another tile the tile's own mark wins and the start can't
    // be seen in the picture.
    return glyph == FLOOR_GLYPH  ? (start ? U'@' : U'.')
           : glyph == EXIT_GLYPH ? U'^'
           : glyph == 0          ? U'o'
                                 : CP437_UNICODE[glyph];
}

void forEachMark(int top, int left, std::initializer_list<std::string_view> rows,
                 const MarkVisitor& mark) {
    int row = top;
    for (std::string_view text : rows) {
        size_t offset = 0;
        int col = left;
        char32_t character;
        // nextUtf8 moves offset past a whole character, so col counts characters and not bytes:
        // '═' takes three bytes but one column. A failed decode ends that row, and the next string
        // still lands one row lower.
        while (offset < text.size() && nextUtf8(text, offset, character)) {
            mark(row, col, character);
            ++col;
        }
        ++row;
    }
}

void drawRows(int level, int top, int left, std::initializer_list<std::string_view> rows) {
    forEachMark(top, left, rows, [level](int row, int col, char32_t mark) {
        setTileAt(row, col, level, glyphOfMark(mark));
        // glyphOfMark has already made this tile floor; the start is kept apart from the tiles and
        // needs its own write.
        if (mark == U'@') {
            setPlayerCell(level, row, col);
        }
    });
}

void drawRows(MapBytes& map, int level, int top, int left,
              std::initializer_list<std::string_view> rows) {
    forEachMark(top, left, rows, [&map, level](int row, int col, char32_t mark) {
        putTile(map, row, col, level, glyphOfMark(mark));
        if (mark == U'@') {
            putStart(map, level, row, col);
        }
    });
}

std::string textPicture(int top, int left, int height, int width, const CellMark& markAt) {
    std::string text;
    for (int row = top; row < top + height; ++row) {
        for (int col = left; col < left + width; ++col) {
            appendUtf8(text, markAt(row, col));
        }
        text += '\n';
    }
    return text;
}

std::string rowsText(int level, int top, int left, int height, int width) {
    return textPicture(top, left, height, width, [level](int row, int col) {
        const bool start = playerRowOn(level) == row && playerColOn(level) == col;
        return markOfGlyph(tileAt(row, col, level), start);
    });
}

std::string lines(std::initializer_list<std::string_view> rows) {
    std::string text;
    for (std::string_view row : rows) {
        text += std::string(row) + "\n";
    }
    return text;
}

}  // namespace glyphcave::test
