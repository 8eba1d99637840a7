// score_board.h -- the three best results, their file, and the end of a game
#pragma once

#include <cstdint>
#include <string>

namespace glyphcave {

// Shows the end picture, takes the player's name, ranks the result, rewrites the score board
// file and puts the title picture back. Called by playGame when its loop ends.
void finishGame();

}  // namespace glyphcave
