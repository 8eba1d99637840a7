// The play loop: keys, the two clocks, contact and the end of a game.
#include "play/game_loop.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>

#include "levels/level_store.h"
#include "platform/platform.h"
#include "play/arrows.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "play/playfield_view.h"
#include "play/whip.h"
#include "records/saved_game.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"
#include "shell/timing_trace.h"

namespace glyphcave {

PlayEnd playEnd;

namespace {

constexpr int PAUSED_ROW = STATUS_SCORE_ROW + 1;
// The choice after Escape, by the letter typed; every other key goes on.
constexpr const char* ESCAPE_CHOICE_TEXT = "S: SAVE AND LEAVE   Q: GIVE UP   ANY OTHER KEY: GO ON";
constexpr const char* SAVE_FAILED_TEXT =
    "THE GAME COULD NOT BE SAVED   Q: GIVE UP   ANY OTHER KEY: GO ON";

// Due times are kept in single precision; the game clock starts near zero, so they stay
// within a millisecond for hours of play.
float dueAfter(double seconds) {
    return static_cast<float>(secondsNow() + seconds);
}

// Acts on one released arrow; false when it took the exit of the last level.
bool stepTowards(const Arrow& arrow) {
    int level = gameState.level;
    if (isExit(playerRowOn(level) + arrow.rowStep, playerColOn(level) + arrow.colStep, level)) {
        if (!takeExit()) {
            playEnd = PlayEnd::OVER;
            return false;
        }
        noteGameArrival();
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

// Puts a line under the status lines, over what was there, and shows it.
void showPausedLine(const char* text) {
    setColor(LIT_COLOUR);
    locate(PAUSED_ROW, 1);
    printText(text, END_NONE);
    presentPage();
}

// The clocks stand still from `pausedAt` on, so no enemy step or whip frame is owed afterwards.
void resumeAfterPause(double pausedAt) {
    double paused = secondsNow() - pausedAt;
    gameState.enemyDue = static_cast<float>(gameState.enemyDue + paused);
    gameState.whipDue = static_cast<float>(gameState.whipDue + paused);
    takeFocusLoss();  // a focus lost while paused changes nothing
    askFor(Asking::PLAY);
    drawPlayfield();
}

// Holds the game with "PAUSED" under the status lines until a key pressed after the key event
// `pausedBy` is let go, though both came in one look.
void pauseGame(double pausedAt, uint32_t pausedBy) {
    showPausedLine("PAUSED");
    waitForKeyStroke(std::numeric_limits<double>::infinity(), FIRST_KEY_LET_GO, pausedBy);
    resumeAfterPause(pausedAt);
}

// Where a choice begins: after the key event `afterEvent`, with the typed entries from
// `typedFrom` on.
struct ChoiceStart {
    uint32_t afterEvent;
    uint32_t typedFrom;
};

// The first key typed for the choice after `start`, though it came in the same look; once every
// key pressed for it is let go again, so that none of them acts afterwards; "" when a close
// request comes first. Keys held before, such as Space for a whip, keep their meaning, and so
// do keys pressed after the choice. `next` is where a choice after this one begins: after the
// key that chose, with the entries typed behind it.
std::string typedChoice(const ChoiceStart& start, ChoiceStart& next) {
    dropTypedBefore(start.typedFrom);
    std::string typed;
    while (typed.empty() && !playCloseRequested()) {
        typed = readKey();
        // The repeats of a key held from before (Space for the whip) are no choice.
        if (readEntryPressNumber() <= start.afterEvent) {
            typed.clear();
        }
        if (typed.empty()) {
            pauseIfIdle();
        }
    }
    const uint32_t chosenBy = readEntryPressNumber();
    next = {chosenBy, typedQueuePosition()};
    while (keyPressedBetween(start.afterEvent, chosenBy) && !playCloseRequested()) {
        pauseIfIdle();
    }
    return playCloseRequested() ? "" : typed;
}

// A replay knows how each save went when it was played; a recording notes it.
bool saveInPlay() {
    if (playInput.mode == InputMode::REPLAYING) {
        return replayedSaveWorks();
    }
    const bool saved = saveGame();
    noteSaveTried(saved);
    return saved;
}

// After Escape the game waits, its clocks held as in a pause, on the choice under the status
// lines. False when the game ends: given up (Q), saved and left (S), or closed meanwhile.
bool chooseOnEscape(double pausedAt) {
    const char* line = ESCAPE_CHOICE_TEXT;
    // The first choice is what was typed after Escape was let go; after a failed save, what was
    // typed after the S.
    ChoiceStart start = {keyReleaseNumber(KEY_ESCAPE), typedAtKeyRelease(KEY_ESCAPE)};
    while (true) {
        showPausedLine(line);
        askFor(Asking::LETTERS,
               line == ESCAPE_CHOICE_TEXT ? "S:save and leave|Q:give up" : "Q:give up");
        ChoiceStart next{};
        std::string typed = typedChoice(start, next);
        char letter = typed.size() == 1 ? typed[0] : '\0';
        if (playCloseRequested()) {
            playEnd = PlayEnd::CLOSED;
            return false;
        }
        if (letter == 'q' || letter == 'Q') {
            playEnd = PlayEnd::OVER;
            return false;
        }
        if (letter != 's' && letter != 'S') {
            resumeAfterPause(pausedAt);
            return true;
        }
        if (saveInPlay()) {
            playEnd = PlayEnd::LEFT;
            return false;
        }
        // The next choice is what was typed after the S, though it came in the same look.
        line = SAVE_FAILED_TEXT;
        start = next;
    }
}

// P or Pause pauses, and so does a loss of the window's focus, so a player who comes back is not
// caught at once; Escape pauses with the choice to save and leave or to give up. False when the
// game ends so, or when a close request has come.
bool carryOutGameKeys() {
    for (uint8_t key : {KEY_P, KEY_PAUSE, KEY_ESCAPE}) {
        if (!isKeyDown(key)) {
            continue;
        }
        while (isKeyDown(key) && !playCloseRequested()) {
            pauseIfIdle();
        }
        if (key == KEY_ESCAPE && !playCloseRequested()) {
            // A play of one level (the editor's) has no game to save: Escape ends it.
            if (playStopLevel != 0) {
                playEnd = PlayEnd::OVER;
                return false;
            }
            if (!chooseOnEscape(secondsNow())) {
                return false;
            }
            continue;
        }
        if (!playCloseRequested()) {
            pauseGame(secondsNow(), keyReleaseNumber(key));
        }
    }
    if (takeFocusLoss()) {
        // The time away from the window counts as paused too.
        pauseGame(std::min(focusLostTime(), secondsNow()), focusLossNumber());
    }
    if (playCloseRequested()) {
        playEnd = PlayEnd::CLOSED;
        return false;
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

void noteGameArrival() {
    noteArrival(gameState.level, gameState.score, gameState.whips);
}

void setUpGame() {
    setUpGameOn(1, 0, START_WHIPS);
}

void setUpGameOn(uint8_t level, int32_t score, uint8_t whips) {
    takeFocusLoss();  // a focus lost in the menu does not pause the new game
    playEnd = PlayEnd::GOES_ON;
    clearGameFinished();
    clearSeen();
    setColor(WHITE, BLACK);
    gameState.enemyDue = dueAfter(ENEMY_STEP_SECONDS);
    gameState.whips = whips;
    gameState.score = score;
    startLevel(level);
    noteGameArrival();
}

bool playPass() {
    for (const Arrow& arrow : ARROWS) {
        if (!isKeyDown(arrow.key)) {
            continue;
        }
        // Nothing else moves while an arrow is held.
        while (isKeyDown(arrow.key) && !playCloseRequested()) {
            pauseIfIdle();
        }
        if (playCloseRequested()) {
            playEnd = PlayEnd::CLOSED;  // the arrow was never let go
            return false;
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
        playEnd = PlayEnd::OVER;
        return false;
    }
    pauseIfIdle(nextPassDue());
    return true;
}

void runPlayLoop() {
    while (playPass()) {
    }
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
