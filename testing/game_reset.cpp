#include "game_reset.h"

#include "levels/level_store.h"
#include "platform/headless/headless.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "records/replay_keeping.h"
#include "records/saved_game.h"
#include "records/score_board.h"
#include "shell/clock_random.h"
#include "shell/driven_play.h"
#include "shell/keyboard.h"
#include "shell/pictures.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"

namespace glyphcave::test {

void resetShell() {
    headless::resetHeadless();
    resetDrivenPlayForTest();
    resetPlayInputForTest();
    resetTextScreenForTest();
    resetKeyboardForTest();
    resetTitleArtForTest();
}

void resetGame(uint32_t seed) {
    resetShell();
    resetLevelStoreForTest();
    resetGameStateForTest();
    resetLevelStartForTest();
    resetEnemiesForTest();
    resetSavedGameForTest();
    resetReplayKeepingForTest();
    resetScoreBoardForTest();
    seedRandom(seed);
}

}  // namespace glyphcave::test
