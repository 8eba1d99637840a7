// The editor's K on levels of the default cave: how long the designer waits for the bot's 200
// plays of a quiet level, a middle one and the finale.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/editor_state.h"
#include "editor/figures/bot_figures.h"
#include "editor/tryout/bot_plays.h"
#include "levels/level_store.h"
#include "shell/text_screen.h"

namespace glyphcave {
namespace {

void BM_BotPlaysOfALevel(benchmark::State& state) {
    resetTextScreenForTest();
    loadMap(std::string(PROJECT_SOURCE_DIR) + "/data/default.map");
    resetEditorForTest();
    editorState.mode = EditorMode::EDITING;
    editorState.mapPath = "data/default.map";
    editorState.mapName = "default";
    editorState.level = static_cast<int>(state.range(0));
    setPages(1, 0);
    for (auto _ : state) {
        measureLevelWithBot(BOT_DEFAULT_PLAYS);
    }
    state.counters["cleared%"] = 100.0 * botFigures.cleared / botFigures.played;
}
BENCHMARK(BM_BotPlaysOfALevel)->Arg(1)->Arg(45)->Arg(90)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace glyphcave
