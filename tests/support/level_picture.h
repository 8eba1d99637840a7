// level_picture.h -- levels drawn in tests as small text pictures, and read back the same way
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/level_builder.h"

namespace glyphcave::test {

// The one legend of every level picture, in UTF-8: '.' floor, '^' the exit, '@' the start on
// floor, '#' a wall (═), 'o' glyph 0, and any other character the code page 437 glyph that
// shows it (' ' blank, '█' full block, '║', 'E' ...); one without a glyph draws as '?'. Play
// pictures (play_fixture.h) also take a digit for an enemy slot standing on floor.
uint8_t glyphOfMark(char32_t mark);
// The mark a tile reads back as: '.' floor ('@' with the start on it), '^' the exit, 'o' glyph
// 0, else the glyph's own character (a wall drawn as '#' reads back as '═').
char32_t markOfGlyph(uint8_t glyph, bool start = false);

// Calls `mark` with the row, column and character of every character of the rows, the first at
// row `top`, column `left`, one row per string.
using MarkVisitor = std::function<void(int row, int col, char32_t mark)>;
void forEachMark(int top, int left, std::initializer_list<std::string_view> rows,
                 const MarkVisitor& mark);

// Draws the rows onto a level of the level store, resp. of a map file image; '@' also moves the
// level's start there. Cells off the picture stay as they were.
void drawRows(int level, int top, int left, std::initializer_list<std::string_view> rows);
void drawRows(MapBytes& map, int level, int top, int left,
              std::initializer_list<std::string_view> rows);

// A rectangle as a picture, one line per row from row `top`, column `left`: `markAt` gives the
// mark of each cell.
using CellMark = std::function<char32_t(int row, int col)>;
std::string textPicture(int top, int left, int height, int width, const CellMark& markAt);

// The tiles of a rectangle of the level store in the same legend, one line per row.
std::string rowsText(int level, int top, int left, int height, int width);

// The rows as one text, each ended by a newline: what rowsText gives for a picture.
std::string lines(std::initializer_list<std::string_view> rows);

}  // namespace glyphcave::test
