// The cave bot on any map, as the editor's K and the bot command let it loose on whatever a
// designer draws: a level of the loaded cave played for half a minute of game time, and every
// stroke it made was onto a cell the game lets a player step on.
#include <vector>

#include "fuzz_support.h"
#include "game_reset.h"
#include "levels/level_store.h"
#include "play/cave_bot.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play_script.h"
#include "shell/driven_play.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

// Long enough for enemies to come and the bot to walk, short enough for many inputs a second.
constexpr double PLAY_SECONDS = 30;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::resetGame();
    FuzzInput input = fuzzInput(data, size);
    const std::vector<uint8_t> file = mapFromInput(input);
    loadMapBytes(file.data(), file.size());
    const int level = 1 + takeBelow(input, FINAL_LEVEL - 1);
    const int whips = takeByte(input);
    const uint32_t seed = takeByte(input) | takeByte(input) << 8;
    const uint8_t style = takeByte(input);
    const BotStyle bot{(style & 1) != 0, (style & 2) != 0};
    prepareBotPlay();
    startBotLevel(level, whips, seed);
    std::vector<BotMove> moves;
    const BotLevelResult result = playBotLevel(bot, &moves, PLAY_SECONDS);
    endBotPlay();

    const char* where = "playBotLevel";
    check(!drivenPlay.on, "the drive ends with the bot's play", where);
    check(result.steps == static_cast<int>(moves.size()), "every stroke is counted", where);
    check(result.seconds >= 0 && result.seconds <= PLAY_SECONDS + 1, "the play keeps its time",
          where);
    check(result.whipsLeft >= 0 && result.whipsLeft <= MAX_WHIPS, "whips stay in 0..100", where);
    check(gameState.level >= level && gameState.level <= level + 1, "the level is left forward",
          where);
    for (const BotMove& move : moves) {
        check(move.level == level, "strokes are made on the level played", where);
        check(onGrid(move.toRow, move.toCol, level) &&
                  (isFloor(move.toRow, move.toCol, level) || isExit(move.toRow, move.toCol, level)),
              "a stroke goes onto floor or the exit", where);
    }
    return 0;
}
