// Lets the play target link while the end of game is not yet part of the game; the fuzz build
// uses it only then.
#include "records/score_board.h"

namespace glyphcave {

void finishGame() {}

}  // namespace glyphcave
