// cave_bot_chart.h -- the bot's figures for a cave as a chart on the game's own text screen
#pragma once

#include <string>

#include "cave_bot/cave_bot_trials.h"

namespace glyphcave::tools {

// Screen rows and columns of the chart: one column per level, level 1 in CHART_FIRST_COL.
inline constexpr int CHART_FIRST_COL = 7;
inline constexpr int CLEAR_TOP_ROW = 3;  // the clear rate, 100 % at the top, 0 % or more below
inline constexpr int CLEAR_BOTTOM_ROW = 17;
inline constexpr int TIME_TOP_ROW = 21;  // the median time of the plays that cleared
inline constexpr int TIME_BOTTOM_ROW = 33;

// Draws the chart on the work page with the game's printing and presents it, so it stands on
// the visible page: per level the share of plays cleared (glyph 219 in the lit colour, the
// rest of the column 176 in the enemies' red) from 100 % at the top down to 0 %, or, when every
// level is cleared more often, to the tens below the lowest rate, at most 90 %; below it the
// median seconds (219 in white), with the scales, the level numbers and the whole-run figures.
// Needs prepareBotPlay.
void drawFiguresChart(const CaveFigures& figures, const std::string& mapName);

// Writes the visible page to `path` as a PNG file; false when it cannot.
bool writeVisiblePage(const std::string& path);

}  // namespace glyphcave::tools
