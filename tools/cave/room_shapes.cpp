// The rooms and corridors shape: rooms joined by the cheapest ways between them, with spurs.
#include "cave/shape_kinds.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace glyphcave::tools {

namespace {

constexpr int SIDE = LEVEL_SIDE;

constexpr int8_t NO_ROOM = -1;
constexpr int8_t CORRIDOR = -2;
using RoomMap = std::array<std::array<int8_t, SIDE>, SIDE>;

// What digging into a rock cell costs: its roughness, and more beside floor of rooms other than
// the two being joined.
int rockCost(const Plan& plan, const RoomMap& roomOf, int row, int col, int roughness, int8_t from,
             int8_t to) {
    int cost = 3 + roughness;
    for (int side = 0; side < SIDE_COUNT; ++side) {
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
        for (int direction = 0; direction < SIDE_COUNT; ++direction) {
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

}  // namespace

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

}  // namespace glyphcave::tools
