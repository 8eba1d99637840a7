// game_reset.h -- the game back to its start, for the tests and the fuzz targets alike
#pragma once

#include <cstdint>

namespace glyphcave::test {

// Every program-wide record of the shell (text screen, driven play, play input, keyboard, title
// art) and of the headless platform as a fresh start leaves it.
void resetShell();

// The whole game as a fresh start leaves it: the shell and the headless platform (resetShell),
// the level store, the game state, the level start, the enemies, the saved and the kept games,
// the score board, and the random source seeded with `seed`. Every test fixture and fuzz input
// starts from here.
void resetGame(uint32_t seed = 1);

}  // namespace glyphcave::test
