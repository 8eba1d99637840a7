// game_loop.h -- one game: its set-up, the play loop, and the hand-over to the end of game
#pragma once

#include <cstdint>

namespace glyphcave {

// Runs one whole game on the map in the level store, then finishGame. Needs work page 1 and
// visible page 0.
void playGame();

// 1 when any of the 51 enemy slots stands on the player's cell of the current level.
uint8_t touchesEnemy();

}  // namespace glyphcave
