// The map editor's recovery write, which runs every 30 s while changes are unsaved: the whole
// map through the atomic write (temporary file, sync, rename, folder sync), timed by the wall
// clock, since the wait for the disk is the pause the user could feel.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/editor_state.h"
#include "editor/files/recovery_files.h"

namespace glyphcave {
namespace {

void BM_RecoveryWrite(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "glyphcave-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    resetEditorForTest();
    editorState.mapPath = folder + "/bench.map";
    for (auto _ : state) {
        if (!writeRecovery()) {
            state.SkipWithError("the recovery file cannot be written");
            break;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_RecoveryWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyphcave
