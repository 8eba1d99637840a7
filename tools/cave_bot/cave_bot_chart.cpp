#include "cave_bot/cave_bot_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "png/png_render.h"
#include "shell/colours.h"
#include "shell/text_screen.h"

namespace glyphcave::tools {

namespace {

constexpr uint8_t FULL_BLOCK = 219;
constexpr uint8_t LOWER_HALF_BLOCK = 220;
constexpr uint8_t LIGHT_SHADE = 176;
constexpr uint8_t AXIS_LINE = 196;
constexpr uint8_t AXIS_TICK = 193;

void printAt(int row, int col, const std::string& text, uint32_t color) {
    setColor(color, BLACK);
    locate(row, col);
    printText(text, END_NONE);
}

void glyphAt(int row, int col, uint8_t glyph, uint32_t color) {
    setColor(color, BLACK);
    locate(row, col);
    printGlyph(glyph, END_NONE);
}

// A column rising from the bottom row by `share` (0..1) of the rows up to the top, to the
// nearest half row; the rest of the column, when `rest` is not 0, in that glyph and colour.
void drawBar(int col, int top, int bottom, double share, uint32_t color, uint8_t rest,
             uint32_t restColor) {
    const int rows = bottom - top + 1;
    const int halves = static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 2 * rows));
    for (int row = bottom; row >= top; --row) {
        const int level = 2 * (bottom - row);  // halves below this row
        if (halves >= level + 2) {
            glyphAt(row, col, FULL_BLOCK, color);
        } else if (halves == level + 1) {
            glyphAt(row, col, LOWER_HALF_BLOCK, color);
        } else if (rest != 0) {
            glyphAt(row, col, rest, restColor);
        }
    }
}

void drawLevelAxis(int row) {
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        const bool tick = level == 1 || level % 10 == 0;
        glyphAt(row, CHART_FIRST_COL + level - 1, tick ? AXIS_TICK : AXIS_LINE, REMEMBERED_COLOUR);
        if (tick) {
            const std::string number = std::to_string(level);
            printAt(row + 1, CHART_FIRST_COL + level - static_cast<int>(number.size()), number,
                    WHITE);
        }
    }
}

// The clear rate at the foot of the chart: 0 %, or when every level is cleared more often, the
// tens below the lowest rate, at most 90 %, so that small differences show.
int clearScaleBottom(const CaveFigures& figures) {
    double lowest = 100;
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        const LevelFigures& one = figures.levels[static_cast<size_t>(level)];
        lowest = std::min(lowest, one.plays > 0 ? 100.0 * one.cleared / one.plays : 0);
    }
    return std::min(90, static_cast<int>(lowest / 10) * 10);
}

// A round scale above the longest median time.
int timeScale(const CaveFigures& figures) {
    double longest = 0;
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        longest = std::max(longest, figures.levels[static_cast<size_t>(level)].medianSeconds);
    }
    for (int scale : {10, 20, 30, 60, 120, 180, 300}) {
        if (longest <= scale) {
            return scale;
        }
    }
    return 600;
}

}  // namespace

void drawFiguresChart(const CaveFigures& figures, const std::string& mapName) {
    setColor(WHITE, BLACK);
    clearScreen();
    const LevelFigures& first = figures.levels[1];
    printAt(1, 1,
            mapName + ": a careful player, " + std::to_string(first.plays) +
                " plays of each level from its start",
            WHITE);
    printAt(2, 1, "levels cleared", LIT_COLOUR);
    const int lowest = clearScaleBottom(figures);
    char label[16];
    printAt(CLEAR_TOP_ROW, 1, "100%", WHITE);
    std::snprintf(label, sizeof label, "%3d%%", (lowest + 100) / 2);
    printAt((CLEAR_TOP_ROW + CLEAR_BOTTOM_ROW) / 2, 1, label, WHITE);
    std::snprintf(label, sizeof label, "%3d%%", lowest);
    printAt(CLEAR_BOTTOM_ROW, 1, label, WHITE);
    const int scale = timeScale(figures);
    printAt(TIME_TOP_ROW - 1, 1, "median seconds to clear", WHITE);
    printAt(TIME_TOP_ROW, 1, std::to_string(scale) + "s", WHITE);
    printAt(TIME_BOTTOM_ROW, 1, "  0s", WHITE);
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        const LevelFigures& one = figures.levels[static_cast<size_t>(level)];
        const int col = CHART_FIRST_COL + level - 1;
        const double cleared = one.plays > 0 ? 100.0 * one.cleared / one.plays : 0;
        drawBar(col, CLEAR_TOP_ROW, CLEAR_BOTTOM_ROW, (cleared - lowest) / (100 - lowest),
                LIT_COLOUR, LIGHT_SHADE, ENEMY_COLOUR);
        drawBar(col, TIME_TOP_ROW, TIME_BOTTOM_ROW, one.medianSeconds / scale, WHITE, 0, BLACK);
    }
    drawLevelAxis(CLEAR_BOTTOM_ROW + 1);
    drawLevelAxis(TIME_BOTTOM_ROW + 1);
    char runs[160];
    std::snprintf(runs, sizeof runs,
                  "whole runs: %d of %d finished all 90 levels; the levels' rates give %.1f %%",
                  figures.runsFinished, figures.runs, 100 * figures.finishChance);
    printAt(SCREEN_ROWS, 1, runs, WHITE);
    presentPage();
}

bool writeVisiblePage(const std::string& path) {
    return writePng(path, {pagePicture(textScreen.visiblePage), SURFACE_PIXELS}, SURFACE_WIDTH,
                    SURFACE_HEIGHT);
}

}  // namespace glyphcave::tools
