// Stands in for the end-of-game sequence, which the play tests never reach: they drive the
// set-up and the play loop, not playGame, so this only lets the program link.
#include "records/score_board.h"

namespace glyphcave {

void finishGame() {}

}  // namespace glyphcave
