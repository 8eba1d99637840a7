// Stands in for play in tests until the real game loop is on main: a game caught at once on
// level 1 with no points, then the real end of game.
#include "play/game_loop.h"
#include "play/game_state.h"
#include "records/score_board.h"

namespace glyphcave {

GameState gameState;

void playGame() {
    gameState.level = 1;
    gameState.score = 0;
    finishGame();
}

}  // namespace glyphcave
