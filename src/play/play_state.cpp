// The game in play, taken and put back as one value.
#include "play/play_state.h"

#include <cstring>

#include "play/level_start.h"

namespace glyphcave {

void capturePlayState(PlayState& state) {
    state.game = gameState;
    state.enemies = enemyTable;
    std::memcpy(state.seen, levelStore.seen, sizeof state.seen);
    std::memcpy(state.playerRow, levelStore.playerRow, sizeof state.playerRow);
    std::memcpy(state.playerCol, levelStore.playerCol, sizeof state.playerCol);
    state.arrival = arrival;
    state.random = randomSource;
    state.end = playEnd;
    state.finished = gameFinished();
    state.stopLevel = playStopLevel;
}

void restorePlayState(const PlayState& state) {
    gameState = state.game;
    enemyTable = state.enemies;
    std::memcpy(levelStore.seen, state.seen, sizeof state.seen);
    std::memcpy(levelStore.playerRow, state.playerRow, sizeof state.playerRow);
    std::memcpy(levelStore.playerCol, state.playerCol, sizeof state.playerCol);
    arrival = state.arrival;
    randomSource = state.random;
    playEnd = state.end;
    setGameFinished(state.finished);
    playStopLevel = state.stopLevel;
}

}  // namespace glyphcave
