// game_loop.h -- one game: its set-up, the play loop, and the hand-over to the end of game
#pragma once

#include <cstdint>

namespace glyphcave {

// How the play loop ended: still going, over (caught, finished or given up: the end of game
// follows), saved and left (Escape, then S), or a close request came. Set by setUpGameOn and
// by the pass that ends the loop.
enum class PlayEnd : uint8_t { GOES_ON, OVER, LEFT, CLOSED };
extern PlayEnd playEnd;

// Starts a game: setUpGameOn level 1, score 0, START_WHIPS whips.
void setUpGame();
// Starts a game on a level: a focus loss from before forgotten, nothing seen, white on black,
// the first enemy step due in half a second, the whips, the level with its enemies placed, the
// score, the figures noted as those on arrival (noteArrival), the playfield drawn. A whip spin
// under way carries on.
void setUpGameOn(uint8_t level, int32_t score, uint8_t whips);
// Notes the game state's level, score and whips as those on arrival (noteArrival, saved_game.h).
void noteGameArrival();
// One pass of the play loop: the arrows (each acted on after its release), the whip trigger,
// P, Pause and Escape (each acted on after its release) and a loss of the window's focus, the
// whip clock, the enemy clock, the contact test. P, Pause and a focus loss pause the game until
// a key is pressed and let go, with "PAUSED" in row 35 and the due times moved on by the time
// paused. Escape pauses so with "S: SAVE AND LEAVE   Q: GIVE UP   ANY OTHER KEY: GO ON" in row
// 35 and acts on the first key typed once every key is let go: S saves the game (saveGame) and
// ends the loop, or shows that it could not and asks again; Q ends the loop as a game over;
// any other key goes on; while play stops after one level (playStopLevel), Escape ends the loop
// at once. Each exit taken notes the figures on arrival. False once the game is over (an enemy
// on the player's cell, the exit of the map's last level taken: takeExit, Q), saved and left,
// or a held close request has come (an arrow not yet let go then does not act); playEnd says
// which. Every pass that goes on ends with pauseIfIdle.
bool playPass();
// Repeats playPass until the game is over.
void runPlayLoop();

// 1 when any of the 51 enemy slots stands on the player's cell of the current level.
uint8_t touchesEnemy();

}  // namespace glyphcave
