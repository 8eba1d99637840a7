// The map checker's report: the game's map checks with the pursuit model's numbers.
#include "map_check/map_report.h"

#include <cstdio>

#include "platform/code_page_437.h"
#include "play/enemies.h"
#include "shell/glyph_tables.h"

namespace glyphcave::tools {

namespace {

std::string format(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

}  // namespace

LevelGrid levelGridIn(const MapImage& image, int level) {
    LevelGrid grid{};
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            grid.tiles[row][col] = tileIn(image, row, col, level);
        }
    }
    grid.startRow = startRowOf(image, level);
    grid.startCol = startColOf(image, level);
    return grid;
}

LevelReport reportLevel(const MapImage& image, int level) {
    LevelReport check{};
    static_cast<glyphcave::LevelCheck&>(check) =
        glyphcave::checkLevel(levelGridIn(image, level), level);
    const EnemyFigures figures =
        enemyFiguresOf(levelGridIn(image, level), check, levelNumberSeed(check.level));
    check.waitingArrivals = figures.waitingArrivals;
    check.walkingArrivals = figures.walkingArrivals;
    return check;
}

std::string mapReport(const MapImage& image, const std::string& name, int& unplayableLevels) {
    std::string report;
    const std::string warning = lengthWarning(image.fileLength);
    if (warning.empty()) {
        report += format("%s: %d bytes, the length of a map file\n", name.c_str(), MAP_FILE_BYTES);
    } else {
        report += name + ":\n    warning: " + warning + "\n";
    }
    unplayableLevels = 0;
    int oddLevels = 0;
    bool hasFloor[LEVEL_COUNT] = {};
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        const LevelReport check = reportLevel(image, level);
        hasFloor[level] = check.floorCells > 0;
        std::string way = check.exitSteps < 0 ? std::string("no exit reachable")
                                              : format("exit %d steps away, %d turns",
                                                       check.exitSteps, check.exitTurns);
        const bool unplayable = isUnplayable(check);
        unplayableLevels += unplayable;
        oddLevels += !unplayable && !check.findings.empty();
        const Verdict verdict = verdictOf(check);
        const char* verdictText = verdict == Verdict::UNPLAYABLE ? "UNPLAYABLE"
                                  : verdict == Verdict::ODD      ? "odd"
                                                                 : "ok";
        std::string waiting;
        if (check.enemyCells >= ENEMY_SLOTS && check.exitSteps > 0) {
            waiting = format("; enemies met: %.1f waiting 10 s, %.1f walking to the exit",
                             check.waitingArrivals, check.walkingArrivals);
        }
        report +=
            format("level %2d: %s -- start row %d, column %d; %s; %d floor, %d enemy cells%s\n",
                   level, verdictText, check.startRow, check.startCol, way.c_str(),
                   check.floorCells, check.enemyCells, waiting.c_str());
        for (const Finding& finding : check.findings) {
            report += format("    %s: %s\n", finding.unplayable ? "unplayable" : "warning",
                             finding.message.c_str());
        }
    }
    const int levels = LAST_LEVEL - FIRST_LEVEL + 1;
    report += format("summary: %d of %d levels playable (%d of them odd), %d unplayable\n",
                     levels - unplayableLevels, levels, oddLevels, unplayableLevels);
    const int played = playedLevelCount(hasFloor);
    if (played == LAST_LEVEL) {
        report += "a game plays all 90 levels\n";
    } else {
        report += format(
            "a game plays %d level%s: level %d has no floor, so the exit of level %d "
            "finishes the game\n",
            played, played == 1 ? "" : "s", played + 1, played);
    }
    return report;
}

std::string levelPicture(const MapImage& image, int level) {
    std::string picture;
    const int startRow = startRowOf(image, level);
    const int startCol = startColOf(image, level);
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            const uint8_t tile = tileIn(image, row, col, level);
            char32_t shown = tile == 0 ? U' ' : CP437_UNICODE[tile];
            if (row == startRow && col == startCol) {
                shown = CP437_UNICODE[PLAYER_GLYPH];
            }
            appendUtf8(picture, shown);
        }
        picture += '\n';
    }
    return picture;
}

}  // namespace glyphcave::tools
