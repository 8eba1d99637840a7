// bot_plays.h -- K: the cave bot plays the level being edited, as often as asked
#pragma once

#include <string>

namespace glyphcave {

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

}  // namespace glyphcave
