// The editor plays a level through the game's own set-up and passes, then puts back every
// record of the game it touched, so the editor finds its level exactly as it left it.
#include "editor/tryout/level_tryout.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "editor/editor_state.h"
#include "editor/files/recovery_files.h"
#include "editor/input/asking.h"
#include "levels/level_store.h"
#include "platform/platform.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "play/play_state.h"
#include "play/playfield_view.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

TestPlayResult testPlayResult;
bool playerViewFromCursor = false;

std::string secondsText(double seconds) {
    const long tenths = std::lround(seconds * 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

void resetTestPlayForTest() {
    testPlayResult = {};
    playerViewFromCursor = false;
}

namespace {

constexpr int VIEW_NOTE_ROW = STATUS_SCORE_ROW + 2;
// An enemy step due never: the enemies of a still play stay where they were placed.
constexpr float STILL_ENEMIES_DUE = 1e30f;

std::string endText(TestPlayEnd end) {
    switch (end) {
        case TestPlayEnd::CAUGHT:
            return "caught";
        case TestPlayEnd::EXIT:
            return "reached the exit";
        case TestPlayEnd::ESCAPE:
            return "left with Escape";
        case TestPlayEnd::WINDOW_CLOSED:
            return "ended by closing the window";
    }
    return "";
}

// Slots at the corner: those never placed and those the whip took.
int parkedEnemies() {
    int parked = 0;
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        parked += enemyTable.enemyRow[slot] == 0 && enemyTable.enemyCol[slot] == 0 ? 1 : 0;
    }
    return parked;
}

// The playfield stays as the catch left it, with a note, until a key or a close request.
void showTheCatch() {
    setColor(WHITE, BLACK);
    locate(VIEW_NOTE_ROW, 1);
    printText("Caught here: any key returns to the editor", END_NONE);
    presentPage();
    waitForKeyStroke(secondsNow() + CATCH_SHOWN_SECONDS, ALL_KEYS_LET_GO);
}

}  // namespace

void testPlayLevel(bool fromCursor, bool enemiesStill) {
    EditorState& s = editorState;
    const int level = s.level;
    if (fromCursor && !isFloor(s.cursorRow, s.cursorCol, level)) {
        tellUser("Shift+T plays from a floor cell: the cursor is not on floor", true);
        return;
    }
    // The editor's records are put back whole afterwards: the play cannot touch them.
    static PlayState saved;
    capturePlayState(saved);
    // The unsaved work goes on being kept while the level is played.
    const std::string mapBytes = mapFileBytes();
    if (fromCursor) {
        setPlayerCell(level, s.cursorRow, s.cursorCol);
    }
    playStopLevel = static_cast<uint8_t>(level);
    setUpGameOn(static_cast<uint8_t>(level), 0, START_WHIPS);
    const double startedAt = secondsNow();
    const int parkedAtStart = parkedEnemies();
    int steps = 0, spins = 0;
    bool closed = false;
    while (true) {
        const int row = playerRowOn(level);
        const int col = playerColOn(level);
        const bool spinning = gameState.whipFrame != 0;
        if (enemiesStill) {
            gameState.enemyDue = STILL_ENEMIES_DUE;
        }
        const bool goesOn = playPass();
        keepRecoveryOfWhenDue(mapBytes);
        steps += std::abs(playerRowOn(level) - row) + std::abs(playerColOn(level) - col);
        spins += !spinning && gameState.whipFrame != 0 ? 1 : 0;
        closed = closeRequested();
        if (!goesOn || closed) {
            break;
        }
    }
    TestPlayResult result{true,
                          level,
                          TestPlayEnd::ESCAPE,
                          secondsNow() - startedAt,
                          steps,
                          spins,
                          parkedEnemies() - parkedAtStart,
                          enemiesStill};
    if (closed) {
        result.end = TestPlayEnd::WINDOW_CLOSED;
    } else if (gameState.level != level) {
        result.end = TestPlayEnd::EXIT;
    } else if (touchesEnemy() == 1) {
        result.end = TestPlayEnd::CAUGHT;
        showTheCatch();
    }
    restorePlayState(saved);
    // The play told the machine what the game asked; the editor's next pass tells its own.
    forgetWhatWasAsked();
    // Keys pressed during the play, and a held key's repeats, never reach the editor.
    dropKeysSoFar();
    testPlayResult = result;
    tellUser("Test play of level " + std::to_string(level) + ": " + endText(result.end) +
             " after " + secondsText(result.seconds) + " and " + std::to_string(steps) +
             (steps == 1 ? " step" : " steps") + ", " + std::to_string(spins) +
             (spins == 1 ? " whip spun, " : " whips spun, ") +
             std::to_string(result.enemiesKilled) +
             (result.enemiesKilled == 1 ? " enemy killed" : " enemies killed") +
             (enemiesStill ? " (enemies standing still)" : ""));
    s.redraw = true;
}

void showPlayerView(bool fromCursor) {
    playerViewFromCursor = fromCursor;
    editorState.mode = EditorMode::PLAYER_VIEW;
    editorState.redraw = true;
}

void drawPlayerView() {
    const EditorState& s = editorState;
    static PlayState saved;
    capturePlayState(saved);
    if (playerViewFromCursor) {
        setPlayerCell(s.level, s.cursorRow, s.cursorCol);
    }
    gameState.whips = START_WHIPS;
    gameState.score = 0;
    clearSeen();
    setColor(LIT_COLOUR, BLACK);
    startLevel(static_cast<uint8_t>(s.level));
    setColor(WHITE, BLACK);
    locate(VIEW_NOTE_ROW, 1);
    printText(playerViewFromCursor ? "The player's view from the cursor: any key returns"
                                   : "The player's view from the start: any key returns",
              END_NONE);
    presentPage();
    restorePlayState(saved);
    // The play told the machine what the game asked; the editor's next pass tells its own.
    forgetWhatWasAsked();
}

}  // namespace glyphcave
