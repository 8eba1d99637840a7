// The drawing that every title screen and playfield repeats.
#include <benchmark/benchmark.h>

#include "shell/text_screen.h"

namespace glyphcave {
namespace {

// A whole page: each clear is in another colour than the last, so no cell is known to be clear.
void BM_ClearScreen(benchmark::State& state) {
    resetTextScreenForTest();
    uint32_t background = 0;
    for (auto _ : state) {
        background ^= 0x0000FF;
        setColor(0xFFFFFF, background);
        clearScreen();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearScreen);

// A picture's glyph: anything but the control codes, which a picture to be shown as stored
// avoids (a line feed in row 36 would scroll the page a second time).
uint8_t pictureGlyph(int row, int col) {
    auto code = static_cast<uint8_t>(row * 7 + col);
    bool control = code == 7 || code == 8 || code == 9 || code == 10 || code == 13;
    return control ? static_cast<uint8_t>(code + 100) : code;
}

// As many glyph prints as one whole picture: 100 columns of 36 rows, each with a line break,
// and the one scroll that drawArt's last line break makes.
void BM_PictureOfGlyphs(benchmark::State& state) {
    resetTextScreenForTest();
    for (auto _ : state) {
        for (int col = 1; col <= 100; ++col) {
            for (int row = 1; row <= 36; ++row) {
                locate(row, col);
                printGlyph(pictureGlyph(row, col), END_LINE);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PictureOfGlyphs);

// The one scroll inside every drawArt, alone: a line break in row 37, on a page drawn all over.
void BM_ScrollOneRow(benchmark::State& state) {
    resetTextScreenForTest();
    uint8_t row[SCREEN_COLUMNS];
    for (int col = 0; col < SCREEN_COLUMNS; ++col) {
        row[col] = pictureGlyph(1, col);
    }
    for (int line = 1; line <= SCREEN_ROWS; ++line) {
        drawGlyphRow(line, 1, row, SCREEN_COLUMNS);
    }
    for (auto _ : state) {
        locate(37, 1);
        printText("", END_LINE);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollOneRow);

// A page drawn from edge to edge, as the title screen is.
void BM_PresentPage(benchmark::State& state) {
    resetTextScreenForTest();
    locate(1, 1);
    printGlyph('#', END_NONE);
    locate(37, 99);
    printGlyph('#', END_NONE);
    for (auto _ : state) {
        presentPage();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentPage);

}  // namespace
}  // namespace glyphcave
