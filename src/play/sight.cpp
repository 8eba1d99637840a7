// The rays of sight, walked alike for remembering and for lighting.
#include "play/sight.h"

#include <cmath>

#include "levels/level_store.h"
#include "play/game_state.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

SightRays castRays() {
    SightRays rays{};
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        double theta = angle * DEGREE_FACTOR;
        for (int step = 1; step <= SIGHT_RADIUS; ++step) {
            // nearbyint rounds halves to even, as the rays were always rounded.
            rays.row[angle][step - 1] = static_cast<int8_t>(std::nearbyint(step * std::cos(theta)));
            rays.col[angle][step - 1] = static_cast<int8_t>(std::nearbyint(step * std::sin(theta)));
        }
    }
    return rays;
}

enum class RayUse { MARK, DRAW };

// Walks every ray from the player's cell, marking or printing each cell it reaches.
void walkRays(RayUse use) {
    int level = gameState.level;
    int playerRow = playerRowOn(level);
    int playerCol = playerColOn(level);
    if (!isFloor(playerRow, playerCol, level)) {
        return;
    }
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        // The cell before step 1, the player's own, is floor.
        for (int step = 0; step < SIGHT_RADIUS; ++step) {
            int row = playerRow + sightRays.row[angle][step];
            int col = playerCol + sightRays.col[angle][step];
            if (!onGrid(row, col, level)) {
                break;
            }
            if (use == RayUse::MARK) {
                markCellSeen(row, col, level);
            } else {
                locate(row, col);
                printGlyph(tileAt(row, col, level), END_LINE);
            }
            if (!isFloor(row, col, level)) {
                break;
            }
        }
    }
}

}  // namespace

const SightRays sightRays = castRays();

void markSeen() {
    walkRays(RayUse::MARK);
}

void drawLitCells() {
    walkRays(RayUse::DRAW);
}

}  // namespace glyphcave
