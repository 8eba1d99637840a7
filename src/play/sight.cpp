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

// Where no ray can reach row 0 or column 0, every print of a cell draws the same pixels and
// leaves the cursor where its own row says, so a cell reached again need not be drawn again:
// only the walk's last print decides the cursor, and that one is always made. The player's
// row and column must both be at least this far from the edge.
constexpr int EDGE_OUT_OF_REACH_FROM = SIGHT_RADIUS + 1;

// Walks every ray from the player's cell, marking or printing each cell it reaches.
void walkRays(RayUse use) {
    int level = gameState.level;
    int playerRow = playerRowOn(level);
    int playerCol = playerColOn(level);
    if (!isFloor(playerRow, playerCol, level)) {
        return;
    }
    bool skipRepeats = use == RayUse::DRAW && playerRow >= EDGE_OUT_OF_REACH_FROM &&
                       playerCol >= EDGE_OUT_OF_REACH_FROM;
    bool drawn[2 * SIGHT_RADIUS + 1][2 * SIGHT_RADIUS + 1] = {};
    int lastRow = -1;
    int lastCol = -1;
    bool lastDrawn = true;
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        // The cell before step 1, the player's own, is floor.
        for (int step = 0; step < SIGHT_RADIUS; ++step) {
            int rowOffset = sightRays.row[angle][step];
            int colOffset = sightRays.col[angle][step];
            int row = playerRow + rowOffset;
            int col = playerCol + colOffset;
            if (!onGrid(row, col, level)) {
                break;
            }
            if (use == RayUse::MARK) {
                markCellSeen(row, col, level);
            } else {
                bool& done = drawn[rowOffset + SIGHT_RADIUS][colOffset + SIGHT_RADIUS];
                lastRow = row;
                lastCol = col;
                lastDrawn = !skipRepeats || !done;
                if (lastDrawn) {
                    locate(row, col);
                    printGlyph(tileAt(row, col, level), END_LINE);
                    done = true;
                }
            }
            if (!isFloor(row, col, level)) {
                break;
            }
        }
    }
    if (!lastDrawn) {
        locate(lastRow, lastCol);
        printGlyph(tileAt(lastRow, lastCol, level), END_LINE);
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
