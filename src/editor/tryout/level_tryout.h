// level_tryout.h -- the level being edited as the player meets it: played with the game's own
// code, or seen from its start
#pragma once

#include <cstdint>
#include <string>

namespace glyphcave {

enum class TestPlayEnd : uint8_t { CAUGHT, EXIT, ESCAPE, WINDOW_CLOSED };

// The last test play of this run. Written by testPlayLevel only.
struct TestPlayResult {
    bool played;  // false until the first test play
    int level;
    TestPlayEnd end;
    double seconds;  // game-clock seconds from its first picture to its end
    int steps;       // cells the player moved
    int whipsSpun;
    int enemiesKilled;
    bool enemiesStill;  // played with the enemies standing still
};
extern TestPlayResult testPlayResult;
// Forgets the last test play and the view's start, as at the start of a run. Tests only.
void resetTestPlayForTest();

// Plays the current level of the editor with the game's own set-up and play loop (placement,
// pursuit, whip, sight, exit, status lines, P and Pause) in the editor's window, with 20 whips
// and 0 points, from the level's start or, `fromCursor`, from the cursor's cell, which must be
// floor (otherwise the panel says so and nothing is played). Blocks until the player is caught,
// steps onto an exit or presses Escape, or the window is asked to close (the close request
// stays for the editor's pass, which keeps unsaved work). The game's records (its state, the
// enemies, what was seen, the player's cell) are put back, typed keys discarded, nothing is
// written; the panel says how the play ended, after how many seconds and steps, how many whips
// were spun and enemies killed. A play that ends by a catch shows the playfield as it stood at
// that moment, what caught the player with it, until a key (at most CATCH_SHOWN_SECONDS).
// With `enemiesStill` the enemies stand where they were placed, for trying a route.
inline constexpr double CATCH_SHOWN_SECONDS = 60;
void testPlayLevel(bool fromCursor, bool enemiesStill = false);

// Game seconds as the panel says them: "12.3 s".
std::string secondsText(double seconds);

// Which start the player's view (V) shows.
extern bool playerViewFromCursor;
// Shows the player's view (the editor's PLAYER_VIEW mode) from the start or the cursor.
void showPlayerView(bool fromCursor);
// Draws and presents the game's first picture of the current level, from its start or the
// cursor's cell as playerViewFromCursor says, with "any key returns" under it; the game's
// records are put back afterwards.
void drawPlayerView();

}  // namespace glyphcave
