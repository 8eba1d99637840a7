// play_state.h -- the state of a game in play as one value, taken whole and put back whole
#pragma once

#include <cstdint>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "records/saved_game.h"
#include "shell/clock_random.h"

namespace glyphcave {

// Everything play changes of the program-wide records: the game state, the enemies, what was
// seen, the player's cell on every level, the figures on arrival, the random source, how play
// ended, whether the game finished and the level play stops after. Owned by whoever takes it:
// the editor keeps one across a test play or the bot's plays, a replay one per level start.
struct PlayState {
    GameState game;
    EnemyTable enemies;
    uint8_t seen[CUBE_BYTES];
    uint8_t playerRow[LEVEL_COUNT];
    uint8_t playerCol[LEVEL_COUNT];
    SavedGame arrival;
    RandomSource random;
    PlayEnd end;
    bool finished;
    uint8_t stopLevel;
};

// Copies the records into `state`, and back. Neither draws anything.
void capturePlayState(PlayState& state);
void restorePlayState(const PlayState& state);

}  // namespace glyphcave
