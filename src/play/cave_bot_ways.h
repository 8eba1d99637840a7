// cave_bot_ways.h -- what the bot knows of its level and the way it picks over the seen cave
#pragma once

#include <cstdint>

#include "levels/level_store.h"
#include "play/arrows.h"
#include "play/enemies.h"

namespace glyphcave {

inline constexpr int NO_ARROW = -1;

enum class Known : uint8_t { UNSEEN, WALL, FLOOR, EXIT };

// The floor cell beside unseen ground that the bot explores towards; -1 for none yet. Kept by
// the player over one level, set to {-1, -1} as it starts and moved on only by wayOn.
struct Aim {
    int row, col;
};

// What the player can know now: the seen cells of his level and the enemies standing on them,
// as the playfield shows them. Filled whole by look, afresh for every choice.
struct View {
    Known known[LEVEL_SIDE][LEVEL_SIDE];
    bool enemy[LEVEL_SIDE][LEVEL_SIDE];
    int enemyRow[ENEMY_SLOTS], enemyCol[ENEMY_SLOTS], enemySlot[ENEMY_SLOTS];
    int enemies;
    int row, col;
};

// Fills `view` from the current level: its seen cells, the player's own cell as floor, and
// the enemies on seen cells. Reads the cave only through what the player has seen.
void look(View& view);

// The nearest seen enemy by the larger of the row and column distances; a large number for none.
int nearestEnemy(const View& view, int row, int col);

// A cell where a seen enemy can be next step: beside one along a row or column (enemies step
// along one axis), or, for a player without whips, anywhere within two cells of one.
bool dangerous(const View& view, int row, int col, bool unarmed);

// The first arrow (an index into ARROWS) of the cheapest way over seen floor to a seen exit,
// or else to floor beside unseen ground: `aim` while it is not much dearer than the nearest,
// so the bot does not swing between two aims as the enemies move, else the nearest, which
// becomes the new `aim`; NO_ARROW when there is none. Cells where an enemy may step next cost
// more, and cells with an enemy, which must be whipped out of the way, much more. NO_ARROW too
// for a player off the level, where a map may put the start.
int wayOn(const View& view, bool unarmed, Aim& aim);

// The arrow that takes him farthest from the enemies he sees, rather not into a dead end, onto
// free seen floor; NO_ARROW when staying is as good.
int wayAway(const View& view, bool unarmed);

}  // namespace glyphcave
