// The record of the game being played.
#include "play/game_state.h"

#include <algorithm>
#include <limits>

namespace glyphcave {

GameState gameState;

void addToScore(int32_t points) {
    int64_t sum = static_cast<int64_t>(gameState.score) + points;
    gameState.score = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void resetGameStateForTest() {
    gameState = GameState{};
}

}  // namespace glyphcave
