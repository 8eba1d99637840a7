// enemy_overlay.h -- where the enemies of a level come from: the start's band without enemies,
// and what the game's pursuit makes of an enemy alone on each cell where one may start
#pragma once

#include <cstdint>
#include <string>

#include "levels/level_store.h"
#include "levels/pursuit_model.h"

namespace glyphcave {

// What the game's pursuit does with an enemy alone on a cell while the player waits at the
// start: it comes next to him (within the whip's reach) within 4, 7 or 10 seconds, later, or
// never, because a wall or other tile stops it for good.
enum class EnemyFate : uint8_t { NONE, WITHIN_4_S, WITHIN_7_S, WITHIN_10_S, LATER, STUCK };
inline constexpr int ENEMY_FATES = 6;
inline constexpr int FAST_STEPS = 8;     // enemy steps in 4 s
inline constexpr int STEADY_STEPS = 14;  // in 7 s

struct EnemyOverlay {
    bool band[LEVEL_SIDE][LEVEL_SIDE];       // within SPAWN_BAND rows or columns of the start
    EnemyFate fate[LEVEL_SIDE][LEVEL_SIDE];  // NONE where no enemy may start
    int steps[LEVEL_SIDE][LEVEL_SIDE];       // enemy steps until it comes next to him; -1 for never
    int counts[ENEMY_FATES];                 // cells of each fate
};

// E: the overlay over the level (enemyOverlayShown) on or off.
void toggleEnemyOverlay();

// The overlay of a level (1..90) of the level store, stepped with the game's pursuit rule on
// the level as it stands. Any content is safe: a start off the grid has no band.
EnemyOverlay enemyOverlayOf(int level);

// The background the overlay gives a cell: its fate's colour, the band's shade, or `plain`.
uint32_t overlayBackground(const EnemyOverlay& overlay, int row, int col, uint32_t plain);

// The panel's line of counts: "Enemies alone: ...".
std::string overlayCountsText(const EnemyOverlay& overlay);

}  // namespace glyphcave
