// A whole picture drawn, and the title screen that the menu redraws on every Space.
#include <benchmark/benchmark.h>

#include "shell/pictures.h"
#include "shell/text_screen.h"
#include "shell/title_menu.h"

namespace glyphcave {
namespace {

// A picture that shows as stored: every glyph but the control codes.
void fillPicture() {
    for (int row = 0; row < ART_ROWS; ++row) {
        for (int col = 0; col < ART_COLUMNS; ++col) {
            auto code = static_cast<uint8_t>(row * 7 + col);
            bool control = code == 7 || code == 8 || code == 9 || code == 10 || code == 13;
            titleArt.glyphs[row][col] = control ? static_cast<uint8_t>(code + 100) : code;
        }
    }
}

// 3600 glyph prints and the scroll after the last one.
void BM_DrawArt(benchmark::State& state) {
    resetTextScreenForTest();
    fillPicture();
    for (auto _ : state) {
        drawArt();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawArt);

// What the menu does for every step of its highlight: the title screen, the highlighted label,
// and the present.
void BM_TitleScreen(benchmark::State& state) {
    resetTextScreenForTest();
    fillPicture();
    for (auto _ : state) {
        setColor(0xFFFFFF, 0x000000);
        drawTitleScreen();
        setColor(0x000000, 0xFF0000);
        locate(MENU_FIRST_ROW, MENU_COLUMN);
        printText(MENU_LABELS[MENU_PLAY], END_LINE);
        presentPage();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TitleScreen);

}  // namespace
}  // namespace glyphcave
