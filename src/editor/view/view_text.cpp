// The editor's page is written cell by cell in the text screen's glyphs.
#include "editor/view/view_text.h"

#include <algorithm>
#include <cstdio>

#include "shell/text_screen.h"

namespace glyphcave {

void putText(int row, int col, const std::string& text, uint32_t fg, uint32_t bg) {
    setColor(fg, bg);
    const int room = SCREEN_COLUMNS - col + 1;
    const int count = std::min(static_cast<int>(text.size()), room);
    if (count > 0) {
        drawGlyphRow(row, col, reinterpret_cast<const uint8_t*>(text.data()), count);
    }
}

void putGlyph(int row, int col, uint8_t glyph, uint32_t fg, uint32_t bg) {
    setColor(fg, bg);
    drawGlyphRow(row, col, &glyph, 1);
}

std::vector<std::string> wrapped(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (static_cast<int>(rest.size()) > width) {
        size_t cut = rest.rfind(' ', static_cast<size_t>(width));
        if (cut == std::string::npos || cut == 0) {
            cut = static_cast<size_t>(width);
        }
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    return lines;
}

std::string number(int value) {
    return std::to_string(value);
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string glyphText(uint8_t glyph) {
    return "glyph " + number(glyph) + " " + std::string(1, static_cast<char>(glyph));
}

const char* verdictName(Verdict verdict) {
    return verdict == Verdict::OK ? "ok" : verdict == Verdict::ODD ? "odd" : "unplayable";
}

uint32_t verdictColour(Verdict verdict) {
    return verdict == Verdict::OK    ? VERDICT_OK_COLOUR
           : verdict == Verdict::ODD ? VERDICT_ODD_COLOUR
                                     : VERDICT_UNPLAYABLE_COLOUR;
}

}  // namespace glyphcave
