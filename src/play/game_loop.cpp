// The play loop: keys, the two clocks, contact and the end of a game.
#include "play/game_loop.h"

#include <algorithm>
#include <limits>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "play/playfield_view.h"
#include "play/whip.h"
#include "records/score_board.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"
#include "shell/timing_trace.h"

namespace glyphcave {

namespace {

struct ArrowKey {
    uint8_t scanCode;
    int rowStep;
    int colStep;
};

// The order in which one pass looks at the arrows.
constexpr int PAUSED_ROW = STATUS_SCORE_ROW + 1;

constexpr ArrowKey ARROW_KEYS[] = {
    {KEY_UP, -1, 0},
    {KEY_DOWN, 1, 0},
    {KEY_LEFT, 0, -1},
    {KEY_RIGHT, 0, 1},
};

// Due times are kept in single precision; the game clock starts near zero, so they stay
// within a millisecond for hours of play.
float dueAfter(double seconds) {
    return static_cast<float>(secondsNow() + seconds);
}

// Acts on one released arrow; false when it took the exit of the last level.
bool stepTowards(const ArrowKey& arrow) {
    int level = gameState.level;
    if (isExit(playerRowOn(level) + arrow.rowStep, playerColOn(level) + arrow.colStep, level)) {
        if (!takeExit()) {
            return false;
        }
    }
    level = gameState.level;
    int row = playerRowOn(level) + arrow.rowStep;
    int col = playerColOn(level) + arrow.colStep;
    if (isFloor(row, col, level)) {
        setPlayerCell(level, row, col);
    }
    drawPlayfield();
    return true;
}

// Holds the game with "PAUSED" under the status lines until a key is pressed and let go; the
// clocks stand still from `pausedAt` on, so no enemy step or whip frame is owed afterwards.
void pauseGame(double pausedAt) {
    setColor(LIT_COLOUR);
    locate(PAUSED_ROW, 1);
    printText("PAUSED", END_NONE);
    presentPage();
    waitForKeyStroke(std::numeric_limits<double>::infinity(), FIRST_KEY_LET_GO);
    double paused = secondsNow() - pausedAt;
    gameState.enemyDue = static_cast<float>(gameState.enemyDue + paused);
    gameState.whipDue = static_cast<float>(gameState.whipDue + paused);
    takeFocusLoss();  // a focus lost while paused changes nothing
    drawPlayfield();
}

// P or Pause pauses, and so does a loss of the window's focus, so a player who comes back is not
// caught at once; Escape gives the game up. False when the game is given up.
bool carryOutGameKeys() {
    for (uint8_t key : {KEY_P, KEY_PAUSE, KEY_ESCAPE}) {
        if (!isKeyDown(key)) {
            continue;
        }
        while (isKeyDown(key)) {
            pauseIfIdle();
        }
        if (key == KEY_ESCAPE) {
            return false;
        }
        pauseGame(secondsNow());
    }
    if (takeFocusLoss()) {
        // The time away from the window counts as paused too.
        pauseGame(std::min(keyboard.focusLostAt, secondsNow()));
    }
    return true;
}

bool spinCanStart() {
    return isKeyDown(KEY_SPACE) && gameState.whipFrame == 0 && gameState.whips > 0;
}

// Before this clock reading, only a key can give the next pass something to do: the next due
// time, or now when Space is still held as a spin ends.
double nextPassDue() {
    if (spinCanStart()) {
        return secondsNow();
    }
    float due = gameState.enemyDue;
    if (gameState.whipFrame > 0 && gameState.whipDue < due) {
        due = gameState.whipDue;
    }
    return due;
}

}  // namespace

void setUpGame() {
    setUpGameAt(1);
}

void setUpGameAt(uint8_t level) {
    takeFocusLoss();  // a focus lost in the menu does not pause the new game
    clearGameFinished();
    clearSeen();
    setColor(WHITE, BLACK);
    gameState.enemyDue = dueAfter(ENEMY_STEP_SECONDS);
    gameState.whips = START_WHIPS;
    gameState.score = 0;
    startLevel(level);
}

bool playPass() {
    for (const ArrowKey& arrow : ARROW_KEYS) {
        if (!isKeyDown(arrow.scanCode)) {
            continue;
        }
        // Nothing else moves while an arrow is held.
        while (isKeyDown(arrow.scanCode)) {
            pauseIfIdle();
        }
        if (!stepTowards(arrow)) {
            return false;
        }
    }
    if (spinCanStart()) {
        gameState.whipDue = dueAfter(0);
        gameState.whipFrame = 1;
        --gameState.whips;
    }
    if (!carryOutGameKeys()) {
        return false;
    }
    if (gameState.whipFrame > 0 && secondsNow() > gameState.whipDue) {
        traceClock('w', gameState.whipFrame, gameState.whipDue);
        gameState.whipDue = dueAfter(WHIP_FRAME_SECONDS);
        drawPlayfield();
        advanceWhip();
    }
    if (secondsNow() > gameState.enemyDue) {
        traceClock('e', 0, gameState.enemyDue);
        moveEnemies();
        gameState.enemyDue = dueAfter(ENEMY_STEP_SECONDS);
        drawPlayfield();
    }
    if (touchesEnemy() == 1) {
        return false;
    }
    pauseIfIdle(nextPassDue());
    return true;
}

void runPlayLoop() {
    while (playPass()) {
    }
}

void playGame() {
    setUpGame();
    runPlayLoop();
    finishGame();
}

uint8_t touchesEnemy() {
    int level = gameState.level;
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        if (enemyTable.enemyCol[slot] == playerColOn(level) &&
            enemyTable.enemyRow[slot] == playerRowOn(level)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace glyphcave
