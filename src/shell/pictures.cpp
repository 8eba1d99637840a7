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

void drawArt() {
    for (int col = 1; col <= ART_COLUMNS; ++col) {
        for (int row = 1; row <= ART_ROWS; ++row) {
            locate(row, col);
            printGlyph(titleArt.glyphs[row - 1][col - 1], END_LINE);
        }
    }
}

void resetTitleArtForTest() {
    std::memset(titleArt.glyphs, 0, sizeof titleArt.glyphs);
}

}  // namespace glyphcave
