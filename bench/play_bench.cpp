// The redraw that play repeats up to a hundred times a second, and a whole whip spin.
#include <benchmark/benchmark.h>

#include <vector>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/playfield_view.h"
#include "play/whip.h"
#include "shell/clock_random.h"
#include "shell/glyph_tables.h"
#include "shell/text_screen.h"

namespace glyphcave {
namespace {

// An open 30 x 30 level, every cell of it seen, the player in the middle and 51 enemies.
void openSeenLevel() {
    resetTextScreenForTest();
    std::vector<uint8_t> map(MAP_FILE_BYTES, 219);
    map[1] = 15;
    map[RECORD_SIZE + 1] = 15;
    for (int row = 1; row <= 30; ++row) {
        for (int col = 1; col <= 30; ++col) {
            map[mapTileOffset(row, col, 1)] = FLOOR_GLYPH;
        }
    }
    loadMapBytes(map.data(), map.size());
    clearSeen();
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            markCellSeen(row, col, 1);
        }
    }
    gameState = GameState{};
    gameState.level = 1;
    gameState.whips = 20;
    seedRandom(1);
    placeEnemies();
    setColor(0xFFFFFF, 0x000000);
}

void BM_DrawPlayfield(benchmark::State& state) {
    openSeenLevel();
    for (auto _ : state) {
        drawPlayfield();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPlayfield);

// Eight frames, each a redraw and the whip's glyph, the last with its closing redraw.
void BM_WhipSpin(benchmark::State& state) {
    openSeenLevel();
    for (auto _ : state) {
        gameState.whipFrame = 1;
        while (gameState.whipFrame != 0) {
            drawPlayfield();
            advanceWhip();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WhipSpin);

}  // namespace
}  // namespace glyphcave
