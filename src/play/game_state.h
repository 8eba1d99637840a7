// game_state.h -- the state of the game being played and the constants of play
#pragma once

#include <cstdint>

#include "records/game_figures.h"

namespace glyphcave {

inline constexpr uint8_t START_WHIPS = 20;
inline constexpr int32_t EXIT_BONUS = 100;
inline constexpr double ENEMY_STEP_SECONDS = 0.5;
inline constexpr double WHIP_FRAME_SECONDS = 0.01;

// All zero at start. The set-up of each game sets level, whips, score and enemyDue; a spin
// under way (whipFrame, whipDue) carries over into the next game. level and score keep their
// final values after a game for the end-of-game sequence.
struct GameState {
    uint8_t level;
    uint8_t whips;
    int32_t score;
    float enemyDue;  // game-clock seconds, rounded to single precision
    float whipDue;
    uint8_t whipFrame;  // 0: no spin; 1..8: the frame the next whip frame plays
};
extern GameState gameState;

// Adds points to the score, held at the largest int32_t instead of wrapping: a whip spun for
// days on the corner cell, where parked slots count as kills again, would otherwise overflow.
void addToScore(int32_t points);

// Tests only: all zero again.
void resetGameStateForTest();

}  // namespace glyphcave
