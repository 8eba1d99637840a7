// Stands in for the end-of-game sequence until it is part of the game: the soak test plays
// games through the set-up and the play loop only.
#include "records/score_board.h"

namespace glyphcave {

void finishGame() {}

}  // namespace glyphcave
