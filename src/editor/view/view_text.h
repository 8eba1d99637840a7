// view_text.h -- text and glyphs put on the editor's page, and the words it shows numbers
// and verdicts in
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/view/screen_layout.h"
#include "levels/map_check.h"

namespace glyphcave {

// Puts `text` at a screen row and column in these colours, cut off at the screen's right edge.
void putText(int row, int col, const std::string& text, uint32_t fg,
             uint32_t bg = EDITOR_BACKGROUND);
// Puts one glyph at a screen row and column.
void putGlyph(int row, int col, uint8_t glyph, uint32_t fg, uint32_t bg);
// `text` in lines of at most `width` characters, broken at spaces where there is one.
std::vector<std::string> wrapped(const std::string& text, int width);
// Numbers as the panel writes them: "12", and "3.1" for one decimal.
std::string number(int value);
std::string oneDecimal(double value);
// A glyph as the panel names it: "glyph 219" and the glyph itself.
std::string glyphText(uint8_t glyph);
// A verdict's word ("ok", "odd", "unplayable") and its colour.
const char* verdictName(Verdict verdict);
uint32_t verdictColour(Verdict verdict);

}  // namespace glyphcave
