// The editor's update after a change on the busiest level of the default cave: the check alone,
// as before the overlay and the figures, and the whole update the editor now makes (check,
// overlay, figures, panel, present), which must stay within one screen refresh; and the
// overview after such a change.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/editor_state.h"
#include "editor/figures/enemy_overlay.h"
#include "editor/view/editor_screen.h"
#include "editor/view/screen_layout.h"
#include "levels/level_store.h"
#include "levels/map_check.h"
#include "shell/text_screen.h"

namespace glyphcave {
namespace {

// The default cave in the store; the level with the most cells where enemies may start, the
// one whose overlay and model figures cost most.
int loadBusiestLevel() {
    resetTextScreenForTest();
    loadMap(std::string(PROJECT_SOURCE_DIR) + "/data/default.map");
    int busiest = 1;
    int most = -1;
    for (int level = 1; level <= 90; ++level) {
        const int cells = checkLevel(levelGridOf(level), level).enemyCells;
        if (cells > most) {
            most = cells;
            busiest = level;
        }
    }
    return busiest;
}

// A change that costs the update its remembered figures: the corner cell, never floor, turns
// from one wall glyph to another and back.
void changeACell(int level) {
    setTileAt(0, 0, level, tileAt(0, 0, level) == 219 ? 178 : 219);
}

// The editor with the default cave open on its busiest level, in `mode`, drawing on page 1;
// the level's number.
int openBusiestLevel(EditorMode mode) {
    const int level = loadBusiestLevel();
    resetEditorForTest();
    editorState.mode = mode;
    editorState.mapPath = "data/default.map";
    editorState.mapName = "default";
    editorState.level = level;
    editorState.overviewLevel = level;
    setPages(1, 0);
    return level;
}

// Redraws the editor after a change, as often as the benchmark asks.
void drawAfterChanges(benchmark::State& state, int level) {
    for (auto _ : state) {
        changeACell(level);
        drawEditor();
        benchmark::ClobberMemory();
    }
}

void BM_EditorCheckAlone(benchmark::State& state) {
    const int level = loadBusiestLevel();
    for (auto _ : state) {
        LevelCheck check = checkLevel(levelGridOf(level), level);
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_EditorCheckAlone);

void BM_EditorUpdateWithOverlay(benchmark::State& state) {
    const int level = openBusiestLevel(EditorMode::EDITING);
    enemyOverlayShown = true;
    drawAfterChanges(state, level);
    enemyOverlayShown = false;
}
BENCHMARK(BM_EditorUpdateWithOverlay);

void BM_EditorOverview(benchmark::State& state) {
    const int level = openBusiestLevel(EditorMode::OVERVIEW);
    drawEditor();  // every level's figures once, as on opening the overview
    drawAfterChanges(state, level);
}
BENCHMARK(BM_EditorOverview);

}  // namespace
}  // namespace glyphcave
