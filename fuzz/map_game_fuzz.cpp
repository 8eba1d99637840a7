// The map reader on any file, then games on the loaded cave driven by keys and clock steps
// from the input: every rule of play is checked after the set-up and after every pass.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game_reset.h"
#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play_script.h"
#include "shell/clock_random.h"
#include "shell/text_screen.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

constexpr long GAME_PASSES = 400;
// An input that starts with this byte plays the default cave; the rest is the script.
constexpr uint8_t DEFAULT_CAVE_MARK = 0xFF;
constexpr long DRAWING_WORK = 600;

const std::vector<uint8_t>& defaultCave() {
    static std::vector<uint8_t> cave;
    if (cave.empty()) {
        std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/data/default.map", std::ios::binary);
        cave.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return cave;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::resetGame();
    FuzzInput input = fuzzInput(data, size);
    std::vector<uint8_t> file;
    if (size > 0 && data[0] == DEFAULT_CAVE_MARK) {
        takeByte(input);
        file = defaultCave();
    } else {
        file = mapFromInput(input);
    }
    const std::string path = scratchPath("cave.map");
    writeScratchFile(path, file.data(), file.size());
    loadMap(path);
    if (const char* broken = brokenMapLoad(file)) {
        fail(broken, "loadMap");
    }
    seedRandom(takeByte(input) | takeByte(input) << 8);
    // A spin under way when the last game ended carries on into this one.
    gameState.whipFrame = takeBelow(input, 9);
    setPages(1, 0);
    long passes = 0;
    if (const char* broken = playScript(input, file, GAME_PASSES, DRAWING_WORK, passes)) {
        fail(broken, "play");
    }
    return 0;
}
