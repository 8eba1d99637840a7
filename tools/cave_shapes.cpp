#include "cave_shapes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace glyphcave::tools {

void carve(Plan& plan, int row, int col) {
    if (inside(row, col)) {
        plan.ground[row][col] = FLOOR;
    }
}

void fillRock(Plan& plan, int row, int col) {
    if (inside(row, col)) {
        plan.ground[row][col] = ROCK;
    }
}

void carveBox(Plan& plan, const Box& box) {
    for (int row = box.top; row <= box.bottom; ++row) {
        for (int col = box.left; col <= box.right; ++col) {
            carve(plan, row, col);
        }
    }
}

namespace {

constexpr int SIDE = LEVEL_SIDE;

void fillRock(Plan& plan, const Box& box) {
    for (int row = box.top; row <= box.bottom; ++row) {
        for (int col = box.left; col <= box.right; ++col) {
            fillRock(plan, row, col);
        }
    }
}

// Floor along a row or a column, both ends included.
void carveStraight(Plan& plan, int fromRow, int fromCol, int toRow, int toCol) {
    const int rowStep = (toRow > fromRow) - (toRow < fromRow);
    const int colStep = (toCol > fromCol) - (toCol < fromCol);
    for (int row = fromRow, col = fromCol;; row += rowStep, col += colStep) {
        carve(plan, row, col);
        if (row == toRow && col == toCol) {
            break;
        }
    }
}

constexpr int8_t NO_ROOM = -1;
constexpr int8_t CORRIDOR = -2;
using RoomMap = std::array<std::array<int8_t, SIDE>, SIDE>;

// What digging into a rock cell costs: its roughness, and more beside floor of rooms other than
// the two being joined.
int rockCost(const Plan& plan, const RoomMap& roomOf, int row, int col, int roughness, int8_t from,
             int8_t to) {
    int cost = 3 + roughness;
    for (int side = 0; side < 4; ++side) {
        const int r = row + ROW_STEP[side], c = col + COL_STEP[side];
        if (isFloorIn(plan, r, c) && roomOf[r][c] != from && roomOf[r][c] != to) {
            cost += 8;
        }
    }
    return cost;
}

// The cheapest way from one room to another over the level, carved as a corridor. Rock beside
// other floor costs more, so passages keep a wall between them; turns cost more and the costs
// vary less in shallow levels, so their corridors run straighter.
void digCorridor(Plan& plan, Random& random, RoomMap& roomOf, int8_t from, int8_t to,
                 double depth) {
    std::array<std::array<int, SIDE>, SIDE> roughness{};
    const int roughest = 1 + roundToInt(5 * depth);
    for (auto& row : roughness) {
        for (int& cost : row) {
            cost = randomBelow(random, roughest + 1);
        }
    }
    const int turnCost = roundToInt(4 * (1 - depth));
    constexpr int STATES = SIDE * SIDE * 4;
    std::vector<int> cost(STATES, -1), previous(STATES, -1);
    using Entry = std::pair<int, int>;  // cost, state
    std::vector<Entry> heap;
    auto push = [&](int state, int value, int before) {
        if (cost[static_cast<size_t>(state)] < 0 || value < cost[static_cast<size_t>(state)]) {
            cost[static_cast<size_t>(state)] = value;
            previous[static_cast<size_t>(state)] = before;
            heap.emplace_back(-value, state);
            std::push_heap(heap.begin(), heap.end());
        }
    };
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            for (int direction = 0; direction < 4 && roomOf[row][col] == from; ++direction) {
                push((row * SIDE + col) * 4 + direction, 0, -1);
            }
        }
    }
    int reached = -1;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const auto [negative, state] = heap.back();
        heap.pop_back();
        if (-negative != cost[static_cast<size_t>(state)]) {
            continue;
        }
        const int row = state / 4 / SIDE, col = state / 4 % SIDE, heading = state % 4;
        if (roomOf[row][col] == to) {
            reached = state;
            break;
        }
        for (int direction = 0; direction < 4; ++direction) {
            const int nextRow = row + ROW_STEP[direction];
            const int nextCol = col + COL_STEP[direction];
            if (!inside(nextRow, nextCol)) {
                continue;
            }
            int step = plan.ground[nextRow][nextCol] != ROCK
                           ? 1
                           : rockCost(plan, roomOf, nextRow, nextCol, roughness[nextRow][nextCol],
                                      from, to);
            step += direction != heading ? turnCost : 0;
            push((nextRow * SIDE + nextCol) * 4 + direction, -negative + step, state);
        }
    }
    for (int state = reached; state >= 0; state = previous[static_cast<size_t>(state)]) {
        const int row = state / 4 / SIDE, col = state / 4 % SIDE;
        if (plan.ground[row][col] == ROCK) {
            plan.ground[row][col] = FLOOR;
            roomOf[row][col] = CORRIDOR;
        }
    }
}

int distanceBetween(const Box& a, const Box& b) {
    return std::abs(a.top + a.bottom - b.top - b.bottom) +
           std::abs(a.left + a.right - b.left - b.right);
}

// Whether floor lies around a cell a spur would grow into, other than beside the cell it grows
// from, which is where the spur started.
bool touchesOtherFloor(const Plan& plan, int row, int col, int fromRow, int fromCol) {
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            if (isFloorIn(plan, r, c) && std::abs(r - fromRow) + std::abs(c - fromCol) > 1) {
                return true;
            }
        }
    }
    return false;
}

// Side passages that end nowhere: they cost a careful player time and give pursuers corners.
// Each runs through rock until it would touch other floor.
void carveSpurs(Plan& plan, Random& random, RoomMap& roomOf, int count) {
    for (int spur = 0, tries = 0; spur < count && tries < 300; ++tries) {
        int row = randomBetween(random, FLOOR_FIRST, FLOOR_LAST);
        int col = randomBetween(random, FLOOR_FIRST, FLOOR_LAST);
        if (roomOf[row][col] != CORRIDOR) {
            continue;
        }
        int direction = randomBelow(random, 4);
        int length = 0;
        for (int step = 0; step < 12; ++step) {
            if (step > 0 && randomChance(random, 0.3)) {
                direction = (direction + (randomChance(random, 0.5) ? 1 : 3)) % 4;
            }
            const int nextRow = row + ROW_STEP[direction], nextCol = col + COL_STEP[direction];
            if (!inside(nextRow, nextCol) || plan.ground[nextRow][nextCol] != ROCK) {
                break;
            }
            if (touchesOtherFloor(plan, nextRow, nextCol, row, col)) {
                break;
            }
            plan.ground[nextRow][nextCol] = FLOOR;
            roomOf[nextRow][nextCol] = CORRIDOR;
            row = nextRow, col = nextCol;
            ++length;
        }
        spur += length >= 3;
    }
}

// The nearest pair of a joined and an unjoined room, the first such pair on a tie.
std::pair<size_t, size_t> nearestUnjoined(const std::vector<Box>& rooms,
                                          const std::vector<bool>& joined) {
    std::pair<size_t, size_t> nearest{0, 0};
    int best = -1;
    for (size_t from = 0; from < rooms.size(); ++from) {
        for (size_t to = 0; to < rooms.size() && joined[from]; ++to) {
            const int distance = distanceBetween(rooms[from], rooms[to]);
            if (!joined[to] && (best < 0 || distance < best)) {
                best = distance, nearest = {from, to};
            }
        }
    }
    return nearest;
}

void carveRooms(Plan& plan, Random& random, double depth) {
    std::vector<Box> rooms;
    const int wanted = 6 + randomBelow(random, 3) + roundToInt(3 * depth);
    const int widest = depth > 0.6 ? 6 : 8;
    const int tallest = depth > 0.6 ? 5 : 6;
    for (int tries = 0; tries < 400 && static_cast<int>(rooms.size()) < wanted; ++tries) {
        const int height = randomBetween(random, 3, tallest);
        const int width = randomBetween(random, 3, widest);
        const int top = randomBetween(random, FLOOR_FIRST, FLOOR_LAST - height + 1);
        const int left = randomBetween(random, FLOOR_FIRST, FLOOR_LAST - width + 1);
        const Box room{top, left, top + height - 1, left + width - 1};
        // Two rock cells between rooms, so that a corridor can pass with a wall on each side.
        const bool clear = std::none_of(rooms.begin(), rooms.end(), [&](const Box& other) {
            return room.top <= other.bottom + 2 && other.top <= room.bottom + 2 &&
                   room.left <= other.right + 2 && other.left <= room.right + 2;
        });
        if (clear) {
            rooms.push_back(room);
        }
    }
    RoomMap roomOf;
    for (auto& row : roomOf) {
        row.fill(NO_ROOM);
    }
    for (size_t index = 0; index < rooms.size(); ++index) {
        carveBox(plan, rooms[index]);
        for (int row = rooms[index].top; row <= rooms[index].bottom; ++row) {
            for (int col = rooms[index].left; col <= rooms[index].right; ++col) {
                roomOf[row][col] = static_cast<int8_t>(index);
            }
        }
    }
    // A spanning tree by nearness joins every room; a few extra links make loops early on.
    std::vector<bool> joined(rooms.size(), false);
    if (!rooms.empty()) {
        joined[0] = true;
    }
    for (size_t added = 1; added < rooms.size(); ++added) {
        const auto [bestFrom, bestTo] = nearestUnjoined(rooms, joined);
        joined[bestTo] = true;
        digCorridor(plan, random, roomOf, static_cast<int8_t>(bestFrom),
                    static_cast<int8_t>(bestTo), depth);
    }
    const int loops = roundToInt(2 * (1 - depth)) + randomBelow(random, 2);
    const int count = static_cast<int>(rooms.size());
    for (int loop = 0; loop < loops && count > 2; ++loop) {
        const int from = randomBelow(random, count);
        const int to = (from + 1 + randomBelow(random, count - 1)) % count;
        digCorridor(plan, random, roomOf, static_cast<int8_t>(from), static_cast<int8_t>(to),
                    depth);
    }
    carveSpurs(plan, random, roomOf, roundToInt(5 * depth));
}

int rockAround(const std::array<std::array<bool, SIDE>, SIDE>& rock, int row, int col, int reach) {
    int count = 0;
    for (int dr = -reach; dr <= reach; ++dr) {
        for (int dc = -reach; dc <= reach; ++dc) {
            const int r = row + dr, c = col + dc;
            count += !insideLevel(r, c) || rock[r][c];
        }
    }
    return count;
}

// Cellular growth: rock where most of the neighbourhood is rock; in the first rounds also
// where a wide neighbourhood is almost free of it, which breaks up open ground with pillars.
void growCavern(Plan& plan, Random& random, double depth) {
    const double fill = 0.45 + 0.05 * depth;
    std::array<std::array<bool, SIDE>, SIDE> rock{};
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            rock[row][col] = !inside(row, col) || randomChance(random, fill);
        }
    }
    for (int round = 0; round < 7; ++round) {
        auto next = rock;
        for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
            for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
                next[row][col] = rockAround(rock, row, col, 1) >= 5 ||
                                 (round < 4 && rockAround(rock, row, col, 2) <= 2);
            }
        }
        rock = next;
    }
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (!rock[row][col]) {
                carve(plan, row, col);
            }
        }
    }
}

void digMaze(Plan& plan, Random& random, double depth) {
    const int rowOrigin = FLOOR_FIRST + randomBelow(random, 2);
    const int colOrigin = FLOOR_FIRST + randomBelow(random, 2);
    const int rows = (FLOOR_LAST - rowOrigin) / 2 + 1;
    const int cols = (FLOOR_LAST - colOrigin) / 2 + 1;
    auto rowOf = [&](int cell) { return rowOrigin + 2 * (cell / cols); };
    auto colOf = [&](int cell) { return colOrigin + 2 * (cell % cols); };
    std::vector<bool> visited(static_cast<size_t>(rows * cols), false);
    // Growing tree: taking the newest cell gives long winding passages, a random one short
    // branches; deeper mazes take the newest more often.
    const double newest = 0.5 + 0.5 * depth;
    std::vector<int> active{randomBelow(random, rows * cols)};
    visited[static_cast<size_t>(active[0])] = true;
    carve(plan, rowOf(active[0]), colOf(active[0]));
    while (!active.empty()) {
        const size_t pick =
            randomChance(random, newest)
                ? active.size() - 1
                : static_cast<size_t>(randomBelow(random, static_cast<int>(active.size())));
        const int cell = active[pick];
        int choices[4];
        int count = 0;
        for (int direction = 0; direction < 4; ++direction) {
            const int row = cell / cols + ROW_STEP[direction];
            const int col = cell % cols + COL_STEP[direction];
            if (row >= 0 && row < rows && col >= 0 && col < cols &&
                !visited[static_cast<size_t>(row * cols + col)]) {
                choices[count++] = row * cols + col;
            }
        }
        if (count == 0) {
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        const int next = choices[randomBelow(random, count)];
        visited[static_cast<size_t>(next)] = true;
        carveStraight(plan, rowOf(cell), colOf(cell), rowOf(next), colOf(next));
        active.push_back(next);
    }
    // Braiding: shallow mazes get loops where dead ends were, so a pursued player can circle.
    const double braid = 0.05 + 0.5 * (1 - depth);
    for (int cell = 0; cell < rows * cols; ++cell) {
        const int row = rowOf(cell);
        const int col = colOf(cell);
        int open = 0;
        for (int direction = 0; direction < 4; ++direction) {
            open += isFloorIn(plan, row + ROW_STEP[direction], col + COL_STEP[direction]);
        }
        if (open == 1 && randomChance(random, braid)) {
            const int direction = randomBelow(random, 4);
            const int wallRow = row + ROW_STEP[direction];
            const int wallCol = col + COL_STEP[direction];
            if (inside(row + 2 * ROW_STEP[direction], col + 2 * COL_STEP[direction])) {
                carve(plan, wallRow, wallCol);
            }
        }
    }
    const int plazas = randomBelow(random, 1 + roundToInt(2 * (1 - depth)));
    for (int plaza = 0; plaza < plazas; ++plaza) {
        const int cell = randomBelow(random, rows * cols);
        carveBox(plan, Box{rowOf(cell), colOf(cell), rowOf(cell) + 2, colOf(cell) + 2});
    }
}

// Pillars in a hall on a regular grid, off the hall's edge so that doorways stay free: posts
// every second or third cell, 2 x 2 blocks with lanes of one or two cells between, posts in
// every other row, or, in a small hall only, none.
void raisePillars(Plan& plan, Random& random, const Box& hall) {
    struct Pattern {
        int size, spacing;
        bool everyOtherRow;
    };
    static constexpr Pattern PATTERNS[] = {{1, 2, false}, {1, 3, false}, {2, 3, false},
                                           {2, 4, false}, {1, 3, true},  {0, 3, false}};
    int pattern = randomBelow(random, 6);
    if (PATTERNS[pattern].size == 0 && (hall.bottom - hall.top) * (hall.right - hall.left) > 60) {
        pattern = 0;
    }
    const Pattern& chosen = PATTERNS[pattern];
    const int top = hall.top + 1 + randomBelow(random, 2);
    const int left = hall.left + 1 + randomBelow(random, 2);
    if (chosen.size == 0) {
        return;
    }
    for (int row = top; row + chosen.size - 1 < hall.bottom; row += chosen.spacing) {
        if (chosen.everyOtherRow && (row - top) / chosen.spacing % 2 == 1) {
            continue;
        }
        for (int col = left; col + chosen.size - 1 < hall.right; col += chosen.spacing) {
            fillRock(plan, Box{row, col, row + chosen.size - 1, col + chosen.size - 1});
        }
    }
}

// Halls split by straight walls with doorways, each hall with its own pillars.
void splitHall(Plan& plan, Random& random, const Box& hall, double depth) {
    const int height = hall.bottom - hall.top + 1;
    const int width = hall.right - hall.left + 1;
    const int smallest = 5;
    const bool canSplitRows = height >= 2 * smallest + 1;
    const bool canSplitCols = width >= 2 * smallest + 1;
    const bool big = height * width > 150 - roundToInt(80 * depth);
    if ((!canSplitRows && !canSplitCols) || (!big && randomChance(random, 0.6))) {
        raisePillars(plan, random, hall);
        return;
    }
    const bool acrossRows = canSplitRows && (!canSplitCols || height > width ||
                                             (height == width && randomChance(random, 0.5)));
    const int doors = 1 + randomChance(random, 0.6 - 0.5 * depth);
    if (acrossRows) {
        const int wall = randomBetween(random, hall.top + smallest, hall.bottom - smallest);
        for (int col = hall.left; col <= hall.right; ++col) {
            fillRock(plan, wall, col);
        }
        for (int door = 0; door < doors; ++door) {
            carve(plan, wall, randomBetween(random, hall.left, hall.right));
        }
        splitHall(plan, random, Box{hall.top, hall.left, wall - 1, hall.right}, depth);
        splitHall(plan, random, Box{wall + 1, hall.left, hall.bottom, hall.right}, depth);
    } else {
        const int wall = randomBetween(random, hall.left + smallest, hall.right - smallest);
        for (int row = hall.top; row <= hall.bottom; ++row) {
            fillRock(plan, row, wall);
        }
        for (int door = 0; door < doors; ++door) {
            carve(plan, randomBetween(random, hall.top, hall.bottom), wall);
        }
        splitHall(plan, random, Box{hall.top, hall.left, hall.bottom, wall - 1}, depth);
        splitHall(plan, random, Box{hall.top, wall + 1, hall.bottom, hall.right}, depth);
    }
}

void buildHalls(Plan& plan, Random& random, double depth) {
    // A rock margin inside the floor limits leaves wall cells where the exit can be set.
    const Box all{FLOOR_FIRST + 1 + randomBelow(random, 2),
                  FLOOR_FIRST + 1 + randomBelow(random, 2), FLOOR_LAST - 1 - randomBelow(random, 2),
                  FLOOR_LAST - 1 - randomBelow(random, 2)};
    carveBox(plan, all);
    splitHall(plan, random, all, depth);
}

void buildArena(Plan& plan, Random& random, double depth) {
    const int margin = randomBelow(random, 3);
    const Box area{FLOOR_FIRST + margin, FLOOR_FIRST + margin, FLOOR_LAST - margin,
                   FLOOR_LAST - margin};
    const double middle = (area.top + area.bottom) / 2.0;
    const double radius = (area.bottom - area.top) / 2.0 + 0.5;
    const int form = randomBelow(random, 4);
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int col = area.left; col <= area.right; ++col) {
            const double dr = std::abs(row - middle);
            const double dc = std::abs(col - middle);
            const bool open = form == 0   ? true
                              : form == 1 ? dr * dr + dc * dc <= radius * radius + 8
                              : form == 2
                                  ? dr + dc <= radius * 1.45
                                  : dr <= radius * 0.45 || dc <= radius * 0.45 || dr + dc <= radius;
            if (open) {
                carve(plan, row, col);
            }
        }
    }
    const int pillars = 3 + roundToInt(10 * depth) + randomBelow(random, 4);
    for (int pillar = 0; pillar < pillars; ++pillar) {
        const int row = randomBetween(random, area.top + 2, area.bottom - 3);
        const int col = randomBetween(random, area.left + 2, area.right - 3);
        const int size = 1 + randomChance(random, 0.5);
        fillRock(plan, Box{row, col, row + size - 1, col + size - 1});
    }
}

// The last level: the longest way there is, through every enemy of the level. Corridors run
// across the whole level, each joined to the next at alternate ends; the start is at the
// closed end of the first, and the far end of the last keeps wall niches for the exit.
// Whoever stands in the corridor the player walks comes straight at him.
void carveFinale(Plan& plan) {
    constexpr int LEFT = FLOOR_FIRST + 1, RIGHT = FLOOR_LAST - 1;
    int lane = 0;
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST - 1; row += 2, ++lane) {
        carveStraight(plan, row, LEFT, row, RIGHT);
        if (row + 2 <= FLOOR_LAST - 1) {
            carve(plan, row + 1, lane % 2 == 0 ? RIGHT : LEFT);
        }
    }
    plan.startRow = FLOOR_FIRST;
    plan.startCol = LEFT;
}

}  // namespace

void carveShape(Plan& plan, Random& random, LevelShape shape, double depth) {
    switch (shape) {
        case LevelShape::ROOMS:
            carveRooms(plan, random, depth);
            break;
        case LevelShape::CAVERN:
            growCavern(plan, random, depth);
            break;
        case LevelShape::MAZE:
            digMaze(plan, random, depth);
            break;
        case LevelShape::HALLS:
            buildHalls(plan, random, depth);
            break;
        case LevelShape::ARENA_FLOOR:
            buildArena(plan, random, depth);
            break;
        case LevelShape::FINALE:
            carveFinale(plan);
            break;
    }
}

}  // namespace glyphcave::tools
