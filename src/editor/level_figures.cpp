// A chart of one column per level shows at a glance the level that is out of step with its
// neighbours, which ninety lines of numbers do not.
#include "editor/level_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "levels/pursuit_model.h"
#include "shell/colours.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr uint8_t LOWER_HALF_BLOCK = 220;
constexpr uint8_t FULL_BLOCK = 219;
constexpr uint8_t CHART_BASE = 95;  // '_' where a level has no bar
constexpr double FULL_CHART_ARRIVALS = 8;
constexpr uint32_t CHART_BACKGROUND = 0x000000;
constexpr uint32_t CHART_HIGHLIGHT = 0x606060;

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

LevelFigures levelFiguresOf(const LevelGrid& grid, const LevelCheck& check) {
    const EnemyFigures model = enemyFiguresOf(grid, check);
    return LevelFigures{check.exitSteps, check.enemyCells, model.waitingArrivals,
                        model.walkingArrivals};
}

LevelSummary levelSummaryOf(int level) {
    struct Remembered {
        bool known;
        LevelGrid grid;
        LevelSummary summary;
    };
    // Static storage starts zeroed, so `known` is false until a level is first asked for.
    static Remembered remembered[LEVEL_COUNT];
    const LevelGrid grid = levelGridOf(level);
    // A level without a slot in the table is worked out afresh on each call and not remembered.
    if (level < 0 || level >= LEVEL_COUNT) {
        const LevelCheck check = checkLevel(grid, level);
        return LevelSummary{verdictOf(check), levelFiguresOf(grid, check)};
    }
    Remembered& entry = remembered[level];
    // Comparing the whole grid notices a change in it however it came about, so no caller has to
    // report one.
    if (!entry.known || std::memcmp(&entry.grid, &grid, sizeof grid) != 0) {
        const LevelCheck check = checkLevel(grid, level);
        entry = Remembered{true, grid, LevelSummary{verdictOf(check), levelFiguresOf(grid, check)}};
    }
    return entry.summary;
}

std::string figuresText(const LevelFigures& figures) {
    const std::string way = figures.exitSteps < 0
                                ? std::string("No exit")
                                : "Exit in " + std::to_string(figures.exitSteps) + " steps";
    return way + "  Enemy cells " + std::to_string(figures.enemyCells) + "  In 10 s " +
           oneDecimal(figures.waitingArrivals) + "  Met " + oneDecimal(figures.walkingArrivals);
}

void drawArrivalsChart(int top, const LevelFigures (&figures)[91], const uint32_t (&colours)[91],
                       int highlighted) {
    constexpr int HALVES = 2 * FIGURES_CHART_ROWS;
    for (int level = 1; level <= 90; ++level) {
        const double share = std::min(figures[level].waitingArrivals / FULL_CHART_ARRIVALS, 1.0);
        // Any arrival at all shows at least half a cell.
        int halves = static_cast<int>(std::lround(share * HALVES));
        if (halves == 0 && figures[level].waitingArrivals > 0) {
            halves = 1;
        }
        const uint32_t background = level == highlighted ? CHART_HIGHLIGHT : CHART_BACKGROUND;
        setColor(colours[level], background);
        const int col = FIGURES_CHART_FIRST_COLUMN + level - 1;
        for (int i = 0; i < FIGURES_CHART_ROWS; ++i) {
            const int fromBottom = FIGURES_CHART_ROWS - 1 - i;
            const int filled = halves - 2 * fromBottom;
            uint8_t glyph = filled >= 2 ? FULL_BLOCK : filled == 1 ? LOWER_HALF_BLOCK : ' ';
            if (halves == 0 && fromBottom == 0) {
                glyph = CHART_BASE;
            }
            drawGlyphRow(top + i, col, &glyph, 1);
        }
    }
}

}  // namespace glyphcave
