// The bot plays the level being edited the way the bot command plays a map's first level, with
// the game's own code on the driven clock, and the editor shows how far it has come between
// plays.
#include "editor/tryout/bot_plays.h"

#include <limits>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/edits/level_operations.h"
#include "editor/figures/bot_figures.h"
#include "editor/files/recovery_files.h"
#include "editor/view/editing_screen.h"
#include "levels/level_store.h"
#include "levels/map_check.h"
#include "platform/platform.h"
#include "play/cave_bot.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "play/play_state.h"
#include "shell/clock_random.h"
#include "shell/keyboard.h"

namespace glyphcave {

namespace {

// How often the progress bar is drawn and Escape looked for, in the machine's seconds: often
// enough to feel at once, seldom enough to cost the plays nothing.
constexpr double PROGRESS_SECONDS = 0.05;

// Takes the keys typed since the last look: true when they or a close request (which stays for
// the editor) ask the plays to stop. Other keys are dropped, as a test play drops them; the mouse
// is left to the editor, which must see a button let go.
bool stopAsked() {
    bool stop = closeRequested();
    for (std::string entry = readKey(); !entry.empty(); entry = readKey()) {
        stop = stop || (entry.size() == 1 && static_cast<uint8_t>(entry[0]) == ESCAPE_BYTE);
    }
    return stop;
}

}  // namespace

void measureLevelWithBot(int plays) {
    EditorState& s = editorState;
    const int level = s.level;
    if (plays < 1 || plays > BOT_MOST_PLAYS) {
        return;
    }
    const LevelGrid grid = levelGridOf(level);
    if (verdictOf(checkLevel(grid, level)) == Verdict::UNPLAYABLE) {
        tellUser("The bot plays only a level the check can play: level " + std::to_string(level) +
                     " is unplayable",
                 true);
        return;
    }
    static PlayState saved;
    capturePlayState(saved);
    // The unsaved work goes on being kept while the bot plays, at every look.
    const std::string mapBytes = mapFileBytes();
    botFigures = BotFigures{true, true, level, plays, 0, 0, 0, grid};
    std::vector<double> seconds;
    double shownAt = -std::numeric_limits<double>::infinity();
    bool stopped = false;
    while (botFigures.played < plays && !stopped) {
        // The player's keys and the window only between looks: the drive goes on in between.
        if (clockSeconds() - shownAt >= PROGRESS_SECONDS) {
            endBotPlay();
            keepRecoveryOfWhenDue(mapBytes);
            stopped = stopAsked();
            drawEditingPage();
            shownAt = clockSeconds();
            if (stopped) {
                break;
            }
        }
        // The exit ends the play there, as it ends a test play.
        playStopLevel = static_cast<uint8_t>(level);
        startBotLevel(level, START_WHIPS,
                      botSeed(BotPurpose::LEVEL_PLAY, level, botFigures.played));
        const BotLevelResult result = playBotLevel(CAREFUL_PLAYER);
        // Every play starts from the level as it was, as every game starts from the map file.
        setPlayerCell(level, saved.playerRow[level], saved.playerCol[level]);
        ++botFigures.played;
        if (botCleared(result.end)) {
            ++botFigures.cleared;
            seconds.push_back(result.seconds);
        }
    }
    endBotPlay();
    botFigures.running = false;
    botFigures.medianSeconds = botMedian(seconds);
    restorePlayState(saved);
    stopAsked();
    tellUser(stopped ? "Bot stopped after " + std::to_string(botFigures.played) + " of " +
                           std::to_string(plays) + " plays"
                     : "Bot played level " + std::to_string(level) + " " + std::to_string(plays) +
                           " times");
    s.redraw = true;
}

void measureLevelWithBotTyped(const std::string& text) {
    const int plays = parseTypedNumber(text, 5);
    if (plays < 1 || plays > BOT_MOST_PLAYS) {
        tellUser("No number of plays \"" + text + "\": the bot plays 1.." +
                     std::to_string(BOT_MOST_PLAYS) + " times",
                 true);
        return;
    }
    measureLevelWithBot(plays);
}

}  // namespace glyphcave
