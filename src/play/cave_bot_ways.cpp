/*
 * Turns what the player has seen of the level into a snapshot and picks one arrow from it. look
 * fills the View from the game state, and everything that chooses a way afterwards reads only that
 * View, so it must be filled again once the game has moved on. wayOn searches the whole seen floor
 * for a way to an exit or to unseen ground, while wayAway only weighs the four neighbouring cells
 * against staying. Between choices nothing is kept but the Aim, which belongs to the caller.
 */
#include "play/cave_bot_ways.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "levels/level_store.h"
#include "play/enemies.h"
#include "play/game_state.h"

namespace glyphcave {

namespace {

constexpr int SIDE = LEVEL_SIDE;
// Steps onto a cell beside an enemy cost this much more than a plain step, and a way through
// an enemy, which must be whipped first, more still; much more for a player without whips.
constexpr int DANGER_COST = 2;
constexpr int ENEMY_COST = 6;
// Added to the 1 of a plain step: unarmed, he prefers a way around a threatened cell while it is
// less than 12 steps longer.
constexpr int UNARMED_DANGER_COST = 12;
constexpr int UNARMED_ENEMY_COST = 40;
// A new place to explore must be this much cheaper to reach than the one aimed at.
constexpr int KEEP_AIM_COST = 20;

bool onSide(int row, int col) {
    return row >= 0 && row < SIDE && col >= 0 && col < SIDE;
}

// The only place the bot reads the cave: a tile counts only once the player has seen it.
Known knownAt(int row, int col, int level) {
    if (!seenAt(row, col, level)) {
        return Known::UNSEEN;
    }
    if (isFloor(row, col, level)) {
        return Known::FLOOR;
    }
    return isExit(row, col, level) ? Known::EXIT : Known::WALL;
}

bool walkable(const View& view, int row, int col) {
    return onSide(row, col) && view.known[row][col] == Known::FLOOR && !view.enemy[row][col];
}

// Unlike walkable, this accepts a cell with an enemy on it, so that wayOn can plan through one at
// a price.
bool seenFloor(const View& view, int row, int col) {
    return onSide(row, col) && view.known[row][col] == Known::FLOOR;
}

int floorSides(const View& view, int row, int col) {
    int sides = 0;
    for (const Arrow& arrow : ARROWS) {
        sides += onSide(row + arrow.rowStep, col + arrow.colStep) &&
                 view.known[row + arrow.rowStep][col + arrow.colStep] == Known::FLOOR;
    }
    return sides;
}

// Diagonal neighbours count too. Cells off the level do not, so the level's edge alone never looks
// like ground to explore.
bool frontier(const View& view, int row, int col) {
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (onSide(row + dr, col + dc) && view.known[row + dr][col + dc] == Known::UNSEEN) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void look(View& view) {
    const int level = gameState.level;
    view.row = playerRowOn(level);
    view.col = playerColOn(level);
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            view.known[row][col] = knownAt(row, col, level);
            view.enemy[row][col] = false;
        }
    }
    // He stands on his own cell, which sight never marks.
    if (onSide(view.row, view.col)) {
        // Left as UNSEEN, his cell would itself be a frontier at cost 0, and wayOn could aim at
        // the spot he stands on and answer NO_ARROW.
        view.known[view.row][view.col] = Known::FLOOR;
    }
    view.enemies = 0;
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        const int row = enemyTable.enemyRow[slot], col = enemyTable.enemyCol[slot];
        if (seenAt(row, col, level)) {
            view.enemy[row][col] = true;
            view.enemyRow[view.enemies] = row;
            view.enemyCol[view.enemies] = col;
            // The list holds only seen enemies, so an index in it can mean another enemy in the
            // next view; the slot number lets a caller recognise the same one again.
            view.enemySlot[view.enemies] = slot;
            ++view.enemies;
        }
    }
}

int nearestEnemy(const View& view, int row, int col) {
    // More than any distance between two cells of the level, so it doubles as the answer when no
    // enemy is seen.
    int nearest = 2 * SIDE;
    for (int i = 0; i < view.enemies; ++i) {
        nearest = std::min(
            nearest, std::max(std::abs(view.enemyRow[i] - row), std::abs(view.enemyCol[i] - col)));
    }
    return nearest;
}

bool dangerous(const View& view, int row, int col, bool unarmed) {
    for (int i = 0; i < view.enemies; ++i) {
        const int dr = std::abs(view.enemyRow[i] - row), dc = std::abs(view.enemyCol[i] - col);
        // A diagonal neighbour has dr + dc = 2: no danger to an armed player, but one to an
        // unarmed player.
        if (dr + dc <= 1 || (unarmed && dr + dc <= 2)) {
            return true;
        }
    }
    return false;
}

int wayOn(const View& view, bool unarmed, Aim& aim) {
    // A map may put the start off the level, where no step leads anywhere.
    if (!onSide(view.row, view.col)) {
        return NO_ARROW;
    }
    int cost[SIDE][SIDE];
    int firstArrow[SIDE][SIDE];
    // -1 marks a cell not reached yet. firstArrow needs no filling, as it is read only for cells
    // whose cost is set.
    for (auto& row : cost) {
        std::fill(std::begin(row), std::end(row), -1);
    }
    using Entry = std::pair<int, int>;  // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    cost[view.row][view.col] = 0;
    firstArrow[view.row][view.col] = NO_ARROW;
    queue.emplace(0, view.row * SIDE + view.col);
    Aim nearest{-1, -1};
    const int dangerCost = unarmed ? UNARMED_DANGER_COST : DANGER_COST;
    const int enemyCost = unarmed ? UNARMED_ENEMY_COST : ENEMY_COST;
    while (!queue.empty()) {
        const auto [reached, cell] = queue.top();
        queue.pop();
        const int row = cell / SIDE, col = cell % SIDE;
        // A cell is queued again whenever a cheaper way to it turns up; the older, dearer entries
        // are dropped here.
        if (reached != cost[row][col]) {
            continue;
        }
        // Cells leave the queue in order of cost, so the first frontier met is the cheapest. The
        // search still runs on, because an exit farther away takes precedence and the old aim's
        // cost is needed below.
        if (nearest.row < 0 && frontier(view, row, col)) {
            nearest = Aim{row, col};
        }
        for (int arrow = 0; arrow < 4; ++arrow) {
            const int nextRow = row + ARROWS[arrow].rowStep, nextCol = col + ARROWS[arrow].colStep;
            // Leaving the player's cell sets the first arrow; every later cell inherits it, so no
            // path has to be traced back.
            const int first = row == view.row && col == view.col ? arrow : firstArrow[row][col];
            if (onSide(nextRow, nextCol) && view.known[nextRow][nextCol] == Known::EXIT) {
                return first;
            }
            if (!seenFloor(view, nextRow, nextCol)) {
                continue;
            }
            // An enemy's own cell is also dangerous, so both extras add up: 1 + 2 + 6 = 9 armed, 1
            // + 12 + 40 = 53 unarmed.
            const int step = 1 + (dangerous(view, nextRow, nextCol, unarmed) ? dangerCost : 0) +
                             (view.enemy[nextRow][nextCol] ? enemyCost : 0);
            if (cost[nextRow][nextCol] < 0 || reached + step < cost[nextRow][nextCol]) {
                cost[nextRow][nextCol] = reached + step;
                firstArrow[nextRow][nextCol] = first;
                queue.emplace(reached + step, nextRow * SIDE + nextCol);
            }
        }
    }
    if (nearest.row < 0) {
        return NO_ARROW;
    }
    // The test for -1 must come before aim is used as an index. An aim is dropped once nothing
    // unseen is left around it or it costs too much: with the nearest at 5, it is kept up to 25.
    const bool keep = aim.row >= 0 && cost[aim.row][aim.col] >= 0 &&
                      frontier(view, aim.row, aim.col) &&
                      cost[aim.row][aim.col] <= cost[nearest.row][nearest.col] + KEEP_AIM_COST;
    if (!keep) {
        aim = nearest;
    }
    return firstArrow[aim.row][aim.col];
}

int wayAway(const View& view, bool unarmed) {
    int best = NO_ARROW;
    // Staying earns no points for open sides, whereas a step earns at least 1 for the cell he
    // leaves. A step that changes neither distance nor danger therefore beats standing still.
    int bestScore = 4 * nearestEnemy(view, view.row, view.col) -
                    8 * dangerous(view, view.row, view.col, unarmed);
    for (int arrow = 0; arrow < 4; ++arrow) {
        const int row = view.row + ARROWS[arrow].rowStep, col = view.col + ARROWS[arrow].colStep;
        if (!walkable(view, row, col)) {
            continue;
        }
        // Open sides add 1 to 3 points, less of a spread than the 4 for one cell of distance, so
        // they only decide between steps otherwise equal. On a full tie the earlier arrow wins.
        const int score = 4 * nearestEnemy(view, row, col) -
                          8 * dangerous(view, row, col, unarmed) +
                          std::min(floorSides(view, row, col), 3);
        if (score > bestScore) {
            best = arrow, bestScore = score;
        }
    }
    return best;
}

}  // namespace glyphcave
