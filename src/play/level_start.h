// level_start.h -- entering a level: its enemies, its first picture, and where play ends
#pragma once

#include <cstdint>

namespace glyphcave {

// Makes `level` (1..90) the current level and places its 51 enemies around the player's cell
// there. Called when a game starts and when an exit is taken.
void enterLevel(uint8_t level);
// enterLevel, then the level's first picture: sight marks what the player sees from his cell
// and the playfield is drawn and presented. Needs work page 1 and visible page 0.
void startLevel(uint8_t level);

// The level after which play stops as if the map ended there; 0, as at start, leaves the end
// to the map. The editor's test play sets it to the level it plays and back to 0.
extern uint8_t playStopLevel;

// Takes the exit of the current level: the next level and EXIT_BONUS points; then either the
// game is finished (false: the exit of level 90, of a level before one without floor, which
// ends a map of fewer levels, or of the level play stops after) or the next level is entered.
bool takeExit();
// Whether the game ended as finished: level FINAL_LEVEL, or the last exit of a shorter map.
// Cleared when a game is set up.
bool gameFinished();
void clearGameFinished();
// Puts back whether the game ended finished, as a play state taken earlier holds it.
void setGameFinished(bool finished);

// Tests only: not finished, no stop level.
void resetLevelStartForTest();

}  // namespace glyphcave
