// The rays of sight, walked alike for remembering and for lighting.
#include "play/sight.h"

#include "levels/level_store.h"
#include "play/game_state.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// Sine and cosine by their series, so the compiler makes the table and the program carries no
// trigonometry: every ray position lies at least 7e-6 from a half, far beyond the series' error,
// so each rounds as the C library's sine and cosine would have it.
constexpr double seriesSum(double x, double first, int firstPower) {
    double term = first;
    double sum = first;
    for (int power = firstPower + 2; power < firstPower + 80; power += 2) {
        term *= -x * x / ((power - 1) * power);
        sum += term;
    }
    return sum;
}

constexpr int8_t nearestWhole(double value) {
    return static_cast<int8_t>(value < 0 ? -static_cast<int>(0.5 - value)
                                         : static_cast<int>(value + 0.5));
}

constexpr SightRays castRays() {
    SightRays rays{};
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        double theta = angle * DEGREE_FACTOR;
        double cosine = seriesSum(theta, 1.0, 0);
        double sine = seriesSum(theta, theta, 1);
        for (int step = 1; step <= SIGHT_RADIUS; ++step) {
            rays.row[angle][step - 1] = nearestWhole(step * cosine);
            rays.col[angle][step - 1] = nearestWhole(step * sine);
        }
    }
    return rays;
}

}  // namespace

constexpr SightRays sightRays = castRays();

namespace {

// The angles whose rays take a path no earlier angle takes, in angle order: the 361 whole
// degrees round to about 40 paths, and a walk whose order cannot show needs each path once.
struct DistinctRays {
    int count;
    int angle[RAY_COUNT];
};

bool samePath(int a, int b) {
    for (int step = 0; step < SIGHT_RADIUS; ++step) {
        if (sightRays.row[a][step] != sightRays.row[b][step] ||
            sightRays.col[a][step] != sightRays.col[b][step]) {
            return false;
        }
    }
    return true;
}

DistinctRays findDistinctRays() {
    DistinctRays distinct{};
    for (int angle = 0; angle < RAY_COUNT; ++angle) {
        bool seenBefore = false;
        for (int k = 0; k < distinct.count && !seenBefore; ++k) {
            seenBefore = samePath(distinct.angle[k], angle);
        }
        if (!seenBefore) {
            distinct.angle[distinct.count++] = angle;
        }
    }
    return distinct;
}

const DistinctRays distinctRays = findDistinctRays();

// What a walk does with each cell it reaches: marks it seen, prints it, or only follows it.
enum class RayUse { MARK, DRAW, FOLLOW };

// Where no ray can reach row 0 or column 0, every print of a cell draws the same pixels and
// leaves the cursor where its own row says, so neither the order of the prints nor a cell
// reached again can show: only the walk's last print decides the cursor, and that one is made
// last. The player's row and column must both be at least this far from the edge.
constexpr int EDGE_OUT_OF_REACH_FROM = SIGHT_RADIUS + 1;

// Walks one ray from the player's cell, using each cell it reaches (printing each only once
// when `drawn` is given); gives the last cell reached, or false when it reaches none.
bool walkRay(int angle, RayUse use, bool (*drawn)[2 * SIGHT_RADIUS + 1], int& lastRow,
             int& lastCol) {
    int level = gameState.level;
    int playerRow = playerRowOn(level);
    int playerCol = playerColOn(level);
    bool reached = false;
    // The cell before step 1, the player's own, is floor.
    for (int step = 0; step < SIGHT_RADIUS; ++step) {
        int rowOffset = sightRays.row[angle][step];
        int colOffset = sightRays.col[angle][step];
        int row = playerRow + rowOffset;
        int col = playerCol + colOffset;
        if (!onGrid(row, col, level)) {
            break;
        }
        reached = true;
        lastRow = row;
        lastCol = col;
        bool* done =
            drawn == nullptr ? nullptr : &drawn[rowOffset + SIGHT_RADIUS][colOffset + SIGHT_RADIUS];
        if (use == RayUse::MARK) {
            markCellSeen(row, col, level);
        } else if (use == RayUse::DRAW && (done == nullptr || !*done)) {
            locate(row, col);
            printGlyph(tileAt(row, col, level), END_LINE);
            if (done != nullptr) {
                *done = true;
            }
        }
        if (!isFloor(row, col, level)) {
            break;
        }
    }
    return reached;
}

// Walks every ray from the player's cell, marking or printing each cell it reaches.
void walkRays(RayUse use) {
    int level = gameState.level;
    int playerRow = playerRowOn(level);
    int playerCol = playerColOn(level);
    if (!isFloor(playerRow, playerCol, level)) {
        return;
    }
    int lastRow = 0;
    int lastCol = 0;
    bool orderShows = use == RayUse::DRAW &&
                      (playerRow < EDGE_OUT_OF_REACH_FROM || playerCol < EDGE_OUT_OF_REACH_FROM);
    if (orderShows) {
        for (int angle = 0; angle < RAY_COUNT; ++angle) {
            walkRay(angle, use, nullptr, lastRow, lastCol);
        }
        return;
    }
    bool drawn[2 * SIGHT_RADIUS + 1][2 * SIGHT_RADIUS + 1] = {};
    for (int k = 0; k < distinctRays.count; ++k) {
        walkRay(distinctRays.angle[k], use, use == RayUse::DRAW ? drawn : nullptr, lastRow,
                lastCol);
    }
    if (use == RayUse::MARK) {
        return;
    }
    // The last print of the whole walk: the last cell of the last ray that reaches any.
    for (int angle = RAY_COUNT - 1; angle >= 0; --angle) {
        if (walkRay(angle, RayUse::FOLLOW, nullptr, lastRow, lastCol)) {
            locate(lastRow, lastCol);
            printGlyph(tileAt(lastRow, lastCol, level), END_LINE);
            return;
        }
    }
}

}  // namespace

void markSeen() {
    walkRays(RayUse::MARK);
}

void drawLitCells() {
    walkRays(RayUse::DRAW);
}

}  // namespace glyphcave
