// The drawing that every title screen and playfield repeats.
#include <benchmark/benchmark.h>

#include "shell/text_screen.h"

namespace glyphcave {
namespace {

void BM_ClearScreen(benchmark::State& state) {
    resetTextScreenForTest();
    for (auto _ : state) {
        clearScreen();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearScreen);

// As many glyph prints as one whole picture: 100 columns of 36 rows, each with a line break.
void BM_PictureOfGlyphs(benchmark::State& state) {
    resetTextScreenForTest();
    for (auto _ : state) {
        for (int col = 1; col <= 100; ++col) {
            for (int row = 1; row <= 36; ++row) {
                locate(row, col);
                printGlyph(static_cast<uint8_t>(row * 7 + col), END_LINE);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PictureOfGlyphs);

void BM_PresentPage(benchmark::State& state) {
    resetTextScreenForTest();
    for (auto _ : state) {
        presentPage();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentPage);

}  // namespace
}  // namespace glyphcave
