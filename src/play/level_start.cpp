// The start of a level, shared by the game, the editor's view of a level and its test play.
#include "play/level_start.h"

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/playfield_view.h"

namespace glyphcave {

uint8_t playStopLevel = 0;

namespace {

// Set by the exit that ends a map of fewer than 90 levels.
bool mapFinished = false;

}  // namespace

void enterLevel(uint8_t level) {
    gameState.level = level;
    placeEnemies();
}

void startLevel(uint8_t level) {
    enterLevel(level);
    drawPlayfield();
}

bool takeExit() {
    const int left = gameState.level;
    gameState.level = static_cast<uint8_t>(left + 1);
    addToScore(EXIT_BONUS);
    if (left + 1 >= FINAL_LEVEL || left == playStopLevel || !levelHasFloor(left + 1)) {
        mapFinished = true;
        return false;
    }
    enterLevel(gameState.level);
    return true;
}

bool gameFinished() {
    return mapFinished || gameState.level >= FINAL_LEVEL;
}

void clearGameFinished() {
    mapFinished = false;
}

void setGameFinished(bool finished) {
    mapFinished = finished;
}

void resetLevelStartForTest() {
    mapFinished = false;
    playStopLevel = 0;
}

}  // namespace glyphcave
