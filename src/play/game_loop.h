// game_loop.h -- one game: its set-up, the play loop, and the hand-over to the end of game
#pragma once

#include <cstdint>

namespace glyphcave {

// Runs one whole game on the map in the level store: setUpGame, runPlayLoop, then finishGame.
// Needs work page 1 and visible page 0.
void playGame();

// Starts a game: a focus loss from before forgotten, nothing seen, white on black, the first enemy
// step due in half a second, START_WHIPS whips, level 1 with its enemies placed, score 0, the
// playfield drawn. A whip spin under way carries on.
void setUpGame();
// The same set-up on another level (1..90), for the editor's test play of one level.
void setUpGameAt(uint8_t level);
// One pass of the play loop: the arrows (each acted on after its release), the whip trigger,
// P, Pause and Escape (each acted on after its release) and a loss of the window's focus, the
// whip clock, the enemy clock, the contact test. P, Pause and a focus loss pause the game until
// a key is pressed and let go, with "PAUSED" in row 35 and the due times moved on by the time
// paused. False once the game is over: an enemy on the player's cell, the exit of the map's
// last level taken (takeExit: level 90, or one before a level without floor), or Escape.
// Every pass that goes on ends with pauseIfIdle.
bool playPass();
// Repeats playPass until the game is over.
void runPlayLoop();

// 1 when any of the 51 enemy slots stands on the player's cell of the current level.
uint8_t touchesEnemy();

}  // namespace glyphcave
