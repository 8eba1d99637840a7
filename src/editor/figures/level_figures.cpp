// A chart of one column per level shows at a glance the level that is out of step with its
// neighbours, which ninety lines of numbers do not.
#include "editor/figures/level_figures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "levels/pursuit_model.h"
#include "shell/colours.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr uint8_t CHART_NONE = '_';
constexpr uint8_t LIGHT_SHADE = 176;
constexpr uint8_t MEDIUM_SHADE = 177;
constexpr uint8_t DARK_SHADE = 178;
constexpr uint8_t FULL_BLOCK = 219;
constexpr uint32_t CHART_BACKGROUND = 0x000000;
constexpr uint32_t CHART_HIGHLIGHT = 0x606060;

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

LevelFigures levelFiguresOf(const LevelGrid& grid, const LevelCheck& check) {
    const EnemyFigures model =
        enemyFiguresOf(grid, check, placementSeedOf(floorGridOf(grid), check));
    return LevelFigures{check.exitSteps, check.enemyCells, model.waitingArrivals,
                        model.walkingArrivals};
}

LevelSummary levelSummaryOf(int level) {
    struct Remembered {
        bool known;
        LevelGrid grid;
        LevelSummary summary;
    };
    static Remembered remembered[LEVEL_COUNT];
    const LevelGrid grid = levelGridOf(level);
    if (level < 0 || level >= LEVEL_COUNT) {
        const LevelCheck check = checkLevel(grid, level);
        return LevelSummary{verdictOf(check), levelFiguresOf(grid, check)};
    }
    Remembered& entry = remembered[level];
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

void drawArrivalsChart(int row, const LevelFigures (&figures)[LEVEL_COUNT],
                       const uint32_t (&colours)[LEVEL_COUNT], int highlighted) {
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        const double arrivals = figures[level].waitingArrivals;
        const uint8_t glyph = arrivals <= 0   ? CHART_NONE
                              : arrivals <= 2 ? LIGHT_SHADE
                              : arrivals <= 4 ? MEDIUM_SHADE
                              : arrivals <= 6 ? DARK_SHADE
                                              : FULL_BLOCK;
        setColor(colours[level], level == highlighted ? CHART_HIGHLIGHT : CHART_BACKGROUND);
        drawGlyphRow(row, FIGURES_CHART_FIRST_COLUMN + level - 1, &glyph, 1);
    }
}

}  // namespace glyphcave
