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
// measureLevelWithBot only; the panel reads it.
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

// Plays the current level `plays` times (1..BOT_MOST_PLAYS) with the cave bot, the careful
// player of the bot command, each play from the level's start with 20 whips and the enemies
// placed by the game from the bot's own seeds for that level and play, as the command plays
// level 1: the same level gives the same figures. Blocks until done; the panel shows a progress
// bar, and Escape stops the plays (a close request too, which stays for the editor's pass). A
// level the check calls unplayable is not played. The game's records, the random source and
// the level are put back, what was typed meanwhile is dropped, nothing is written.
void measureLevelWithBot(int plays);

// Shift+K: the number of plays comes from a typed line; a number outside 1..BOT_MOST_PLAYS says
// so in the panel and plays nothing.
void measureLevelWithBotTyped(const std::string& text);

// The panel's line: the progress bar while plays are under way, then the figures of the last
// measure of the current level ("Bot, 200 plays: 87% cleared, median 23.4 s"), marked when the
// level has changed since; empty when the current level has not been measured.
std::string botFiguresText();

}  // namespace glyphcave
