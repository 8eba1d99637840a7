// An enemy alone never meets another slot, so the game's step reduces to its aim and the floor
// test; with the player standing still its way is fixed, and it either closes in one cell a step
// or stops for good.
#include "editor/figures/enemy_overlay.h"

#include <algorithm>
#include <cstdlib>

#include "editor/editor_state.h"
#include "play/enemies.h"

namespace glyphcave {

namespace {

constexpr uint32_t BAND_BACKGROUND = 0x4A4A4A;
constexpr uint32_t FATE_BACKGROUND[ENEMY_FATES] = {
    0,         // NONE: not drawn
    0xB00060,  // within 4 s
    0xB05000,  // within 7 s
    0x706000,  // within 10 s
    0x205020,  // later
    0x203070,  // stuck
};

bool besidePlayer(int row, int col, int playerRow, int playerCol) {
    return std::abs(row - playerRow) <= 1 && std::abs(col - playerCol) <= 1;
}

// Enemy steps until an enemy alone at (row, col) stands next to the waiting player, or -1.
int stepsToPlayer(int row, int col, int level, int playerRow, int playerCol) {
    // Each step that is taken shortens the way by one cell, so no way is longer than this.
    constexpr int LONGEST_WAY = 2 * LEVEL_SIDE;
    for (int step = 1; step <= LONGEST_WAY; ++step) {
        const PursuitTarget target = pursuitTarget(row, col, playerRow, playerCol);
        if (!isFloor(target.row, target.col, level)) {
            return -1;
        }
        row = target.row;
        col = target.col;
        if (besidePlayer(row, col, playerRow, playerCol)) {
            return step;
        }
    }
    return -1;
}

EnemyFate fateAfter(int steps) {
    return steps < 0                ? EnemyFate::STUCK
           : steps <= FAST_STEPS    ? EnemyFate::WITHIN_4_S
           : steps <= STEADY_STEPS  ? EnemyFate::WITHIN_7_S
           : steps <= WAITING_STEPS ? EnemyFate::WITHIN_10_S
                                    : EnemyFate::LATER;
}

}  // namespace

void toggleEnemyOverlay() {
    enemyOverlayShown = !enemyOverlayShown;
    editorState.redraw = true;
}

EnemyOverlay enemyOverlayOf(int level) {
    EnemyOverlay overlay{};
    const int startRow = playerRowOn(level);
    const int startCol = playerColOn(level);
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            overlay.band[row][col] =
                std::abs(row - startRow) <= SPAWN_BAND || std::abs(col - startCol) <= SPAWN_BAND;
            overlay.steps[row][col] = -1;
            if (!isEnemyStartCell(row, col, level)) {
                continue;
            }
            const int steps = stepsToPlayer(row, col, level, startRow, startCol);
            const EnemyFate fate = fateAfter(steps);
            overlay.steps[row][col] = steps;
            overlay.fate[row][col] = fate;
            ++overlay.counts[static_cast<int>(fate)];
        }
    }
    return overlay;
}

uint32_t overlayBackground(const EnemyOverlay& overlay, int row, int col, uint32_t plain) {
    if (!insideLevel(row, col)) {
        return plain;
    }
    const EnemyFate fate = overlay.fate[row][col];
    if (fate != EnemyFate::NONE) {
        return FATE_BACKGROUND[static_cast<int>(fate)];
    }
    return overlay.band[row][col] ? BAND_BACKGROUND : plain;
}

std::string overlayCountsText(const EnemyOverlay& overlay) {
    const auto count = [&](EnemyFate fate) {
        return std::to_string(overlay.counts[static_cast<int>(fate)]);
    };
    return "Enemies alone: " + count(EnemyFate::WITHIN_4_S) + " in 4 s, " +
           count(EnemyFate::WITHIN_7_S) + " in 7, " + count(EnemyFate::WITHIN_10_S) + " in 10, " +
           count(EnemyFate::LATER) + " later, " + count(EnemyFate::STUCK) + " stuck";
}

}  // namespace glyphcave
