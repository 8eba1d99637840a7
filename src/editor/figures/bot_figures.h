// bot_figures.h -- the cave bot on the level being edited: how often a careful player clears
// it, and how fast
#pragma once

#include <string>

#include "levels/map_check.h"

namespace glyphcave {

inline constexpr int BOT_DEFAULT_PLAYS = 200;
inline constexpr int BOT_MOST_PLAYS = 10000;
// Cells of the progress bar in the panel.
inline constexpr int BOT_BAR_CELLS = 20;

// The bot's plays of this run: the last measure, and the one under way. Written by
// measureLevelWithBot (bot_plays.h) only; the panel reads it.
struct BotFigures {
    bool measured;  // false until the first measure
    bool running;   // plays are under way: the panel shows their progress bar
    int level;
    int asked;   // plays asked for
    int played;  // plays done, fewer than asked when Escape or a close request stopped them
    int cleared;
    double medianSeconds;  // game seconds of the plays that cleared, the median
    LevelGrid grid;        // the level as it was played, to tell when the figures are old
};
extern BotFigures botFigures;
// Tests only: nothing measured.
void resetBotFiguresForTest();

// The panel's line: the progress bar while plays are under way, then the figures of the last
// measure of the current level ("Bot, 200 plays: 87% cleared, median 23.4 s"), marked when the
// level has changed since; empty when the current level has not been measured.
std::string botFiguresText();

}  // namespace glyphcave
