/*
 * Generates a whole cave from a kind and a seed. generateCave fixes the shape of each level up
 * front, then lets buildLevel try it with a fresh random stream per attempt until the result
 * passes, or falls back to a plain hall. An attempt carves floor into an all-rock Plan, opens
 * corner contacts, keeps the largest piece, places the start, then the exit, writes the tiles and
 * has them checked. That order matters: the start is picked from connected floor, the exit is
 * measured from the start, and the check reads the finished image.
 */
#include "cave_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "map_check.h"
#include "play/enemies.h"
#include "pursuit_model.h"
#include "shell/glyph_tables.h"
#include "tool_random.h"
#include "wall_glyphs.h"

namespace glyphcave::tools {

namespace {

constexpr int SIDE = LEVEL_SIDE;
// Tries per level before generateCave settles for the fallback.
constexpr int ATTEMPTS = 400;
// The least floor, in cells, that the largest connected piece must have for an attempt to go on.
constexpr int MIN_FLOOR = 160;
// Directions 0 to 3 are up, right, down and left, with both tables in step. Adding 1 or 3 modulo 4
// is therefore a quarter turn one way or the other, which carveSpurs relies on.
constexpr int ROW_STEP[4] = {-1, 0, 1, 0};
constexpr int COL_STEP[4] = {0, 1, 0, -1};

// ROCK must stay 0, because a zeroed Plan is meant to be all rock. EXIT is a value apart from
// FLOOR, so isFloorIn and the walks of stepsFrom do not count the exit as floor.
enum Ground : uint8_t { ROCK, FLOOR, EXIT };

struct Plan {
    uint8_t ground[SIDE][SIDE];
    int startRow, startCol;
};

// All four sides are part of the box, so its height is bottom - top + 1.
struct Box {
    int top, left, bottom, right;
};

// How a kind of cave grows harder with depth: the depth its last level reaches (0 easy, 1
// hard), and where the exit lies between the nearest and the farthest place it could take.
struct Profile {
    double deepest;
    // Shares of the longest walk from the start to a possible exit: exitNear at depth 0, exitFar
    // at the deepest level.
    double exitNear, exitFar;
    // The shortest walk to the exit that is accepted, whatever share the depth asks for.
    int minExitSteps;
    bool meetingsBounded;  // arenas are meant to be crowded
};

Profile profileOf(CaveKind kind) {
    switch (kind) {
        case CaveKind::TUTORIAL:
            return Profile{0.35, 0.12, 0.45, 6, true};
        case CaveKind::ARENA:
            return Profile{1.0, 0.75, 1.0, 12, false};
        case CaveKind::DEFAULT_CAVE:
            break;
    }
    return Profile{1.0, 0.3, 1.0, 10, true};
}

int below(Random& random, int count) {
    return randomBelow(random, count);
}

int between(Random& random, int low, int high) {
    // Both ends can come up, hence the + 1.
    return low + below(random, high - low + 1);
}

bool chance(Random& random, double probability) {
    return randomChance(random, probability);
}

int roundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

// The area that may hold floor. carve, fillRock and isFloorIn all test it, so callers can work up
// to and past the edge without checks of their own.
bool inside(int row, int col) {
    return row >= FLOOR_FIRST && row <= FLOOR_LAST && col >= FLOOR_FIRST && col <= FLOOR_LAST;
}

bool isFloorIn(const Plan& plan, int row, int col) {
    return inside(row, col) && plan.ground[row][col] == FLOOR;
}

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

// Floor along a row or a column, both ends included.
void carveStraight(Plan& plan, int fromRow, int fromCol, int toRow, int toCol) {
    // The two ends must share a row or a column. With both steps nonzero the loop would go
    // diagonally and might never meet its end. Equal ends carve one cell.
    const int rowStep = (toRow > fromRow) - (toRow < fromRow);
    const int colStep = (toCol > fromCol) - (toCol < fromCol);
    for (int row = fromRow, col = fromCol;; row += rowStep, col += colStep) {
        carve(plan, row, col);
        if (row == toRow && col == toCol) {
            break;
        }
    }
}

// Values from 0 up in a RoomMap are indices of rooms. The negative marks tell untouched cells from
// corridor cells, and carveRooms makes at most 11 rooms, which int8_t holds easily.
constexpr int8_t NO_ROOM = -1;
constexpr int8_t CORRIDOR = -2;
using RoomMap = std::array<std::array<int8_t, SIDE>, SIDE>;

// The cheapest way from one room to another over the level, carved as a corridor. Rock beside
// other floor costs more, so passages keep a wall between them; turns cost more and the costs
// vary less in shallow levels, so their corridors run straighter.
void digCorridor(Plan& plan, Random& random, RoomMap& roomOf, int8_t from, int8_t to,
                 double depth) {
    // A cheapest-path search over states of cell and heading, so that turning can have a price.
    // The roughness is drawn anew for each corridor: 0..1 at depth 0, where ways come out nearly
    // straight, and 0..6 at depth 1, where they wind around expensive rock.
    std::array<std::array<int, SIDE>, SIDE> roughness{};
    const int roughest = 1 + roundToInt(5 * depth);
    for (auto& row : roughness) {
        for (int& cost : row) {
            cost = below(random, roughest + 1);
        }
    }
    // 4 at depth 0, falling to 0 at depth 1, where a corridor turns for free.
    const int turnCost = roundToInt(4 * (1 - depth));
    constexpr int STATES = SIDE * SIDE * 4;
    // -1 in `cost` means not reached yet; -1 in `previous` marks a state in the starting room,
    // where the walk back ends.
    std::vector<int> cost(STATES, -1), previous(STATES, -1);
    using Entry = std::pair<int, int>;  // cost, state
    std::vector<Entry> heap;
    auto push = [&](int state, int value, int before) {
        if (cost[static_cast<size_t>(state)] < 0 || value < cost[static_cast<size_t>(state)]) {
            cost[static_cast<size_t>(state)] = value;
            previous[static_cast<size_t>(state)] = before;
            // The standard heap keeps the largest entry on top, so costs go in negated to bring
            // the cheapest out first.
            heap.emplace_back(-value, state);
            std::push_heap(heap.begin(), heap.end());
        }
    };
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (roomOf[row][col] == from) {
                for (int direction = 0; direction < 4; ++direction) {
                    // Every cell of the room starts at cost 0 in all four headings, so the
                    // corridor may leave anywhere and its first step never pays for a turn.
                    push((row * SIDE + col) * 4 + direction, 0, -1);
                }
            }
        }
    }
    int reached = -1;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const auto [negative, state] = heap.back();
        heap.pop_back();
        // A state is pushed again whenever a cheaper way to it is found. Its older, dearer entries
        // stay in the heap and are dropped here.
        if (-negative != cost[static_cast<size_t>(state)]) {
            continue;
        }
        const int row = state / 4 / SIDE, col = state / 4 % SIDE, heading = state % 4;
        // Each step costs at least 1, so the first state taken out inside the target room is the
        // end of a cheapest way.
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
            // Existing floor costs 1 and rock at least 3, so a new corridor tends to join an old
            // one. Each side that touches floor of neither end room adds 8: rock of roughness 2
            // beside one foreign corridor costs 3 + 2 + 8 = 13.
            int step = 1;
            if (plan.ground[nextRow][nextCol] == ROCK) {
                step = 3 + roughness[nextRow][nextCol];
                for (int side = 0; side < 4; ++side) {
                    const int r = nextRow + ROW_STEP[side], c = nextCol + COL_STEP[side];
                    if (isFloorIn(plan, r, c) && roomOf[r][c] != from && roomOf[r][c] != to) {
                        step += 8;
                    }
                }
            }
            step += direction != heading ? turnCost : 0;
            push((nextRow * SIDE + nextCol) * 4 + direction, -negative + step, state);
        }
    }
    // Follows the way back and carves only its rock, so cells of rooms and older corridors keep
    // their marks. If the target was not reached, nothing is carved.
    for (int state = reached; state >= 0; state = previous[static_cast<size_t>(state)]) {
        const int row = state / 4 / SIDE, col = state / 4 % SIDE;
        if (plan.ground[row][col] == ROCK) {
            plan.ground[row][col] = FLOOR;
            roomOf[row][col] = CORRIDOR;
        }
    }
}

// Twice the row distance plus twice the column distance between the centres, which avoids halves.
// Boxes over rows 2-4 and 10-12 in the same columns give |6 - 22| = 16 for centres 8 apart. It
// serves only for comparing pairs.
int distanceBetween(const Box& a, const Box& b) {
    return std::abs(a.top + a.bottom - b.top - b.bottom) +
           std::abs(a.left + a.right - b.left - b.right);
}

// Side passages that end nowhere: they cost a careful player time and give pursuers corners.
// Each runs through rock until it would touch other floor.
void carveSpurs(Plan& plan, Random& random, RoomMap& roomOf, int count) {
    // The limit on tries counts every draw, even one that misses a corridor, so the loop ends on
    // levels with few corridor cells.
    for (int spur = 0, tries = 0; spur < count && tries < 300; ++tries) {
        int row = between(random, FLOOR_FIRST, FLOOR_LAST);
        int col = between(random, FLOOR_FIRST, FLOOR_LAST);
        // Cells of earlier spurs carry the same mark, so a spur can branch off another.
        if (roomOf[row][col] != CORRIDOR) {
            continue;
        }
        int direction = below(random, 4);
        int length = 0;
        for (int step = 0; step < 12; ++step) {
            if (step > 0 && chance(random, 0.3)) {
                // A quarter turn left or right, never a reversal.
                direction = (direction + (chance(random, 0.5) ? 1 : 3)) % 4;
            }
            const int nextRow = row + ROW_STEP[direction], nextCol = col + COL_STEP[direction];
            if (!inside(nextRow, nextCol) || plan.ground[nextRow][nextCol] != ROCK) {
                break;
            }
            bool touches = false;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    // Looks at all eight cells around the next one, so the spur stops before it
                    // meets other floor even at a corner.
                    const int r = nextRow + dr, c = nextCol + dc;
                    // Floor beside the cell it grows from is where the spur started.
                    touches |= isFloorIn(plan, r, c) && std::abs(r - row) + std::abs(c - col) > 1;
                }
            }
            if (touches) {
                break;
            }
            plan.ground[nextRow][nextCol] = FLOOR;
            roomOf[nextRow][nextCol] = CORRIDOR;
            row = nextRow, col = nextCol;
            ++length;
        }
        // Stubs of one or two cells stay in the plan but do not count towards the number wanted.
        spur += length >= 3;
    }
}

void carveRooms(Plan& plan, Random& random, double depth) {
    std::vector<Box> rooms;
    // 6 to 8 rooms at depth 0 and 9 to 11 at depth 1. Fewer are possible, since the loop gives up
    // after 400 tries.
    const int wanted = 6 + below(random, 3) + roundToInt(3 * depth);
    const int widest = depth > 0.6 ? 6 : 8;
    const int tallest = depth > 0.6 ? 5 : 6;
    for (int tries = 0; tries < 400 && static_cast<int>(rooms.size()) < wanted; ++tries) {
        const int height = between(random, 3, tallest);
        const int width = between(random, 3, widest);
        const int top = between(random, FLOOR_FIRST, FLOOR_LAST - height + 1);
        const int left = between(random, FLOOR_FIRST, FLOOR_LAST - width + 1);
        const Box room{top, left, top + height - 1, left + width - 1};
        // Two rock cells between rooms, so that a corridor can pass with a wall on each side.
        const bool clear = std::none_of(rooms.begin(), rooms.end(), [&](const Box& other) {
            // With a room ending at row 6, the next one below it in the same columns can start at
            // row 9 at the earliest, which leaves rows 7 and 8 as rock.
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
    // Each round links the nearest pair of one joined and one unjoined room, so n rooms get n - 1
    // corridors and all hang together. Equal distances go to the pair found first.
    for (size_t added = 1; added < rooms.size(); ++added) {
        size_t bestFrom = 0, bestTo = 0;
        int best = -1;
        for (size_t from = 0; from < rooms.size(); ++from) {
            for (size_t to = 0; to < rooms.size(); ++to) {
                if (joined[from] && !joined[to]) {
                    const int distance = distanceBetween(rooms[from], rooms[to]);
                    if (best < 0 || distance < best) {
                        best = distance, bestFrom = from, bestTo = to;
                    }
                }
            }
        }
        joined[bestTo] = true;
        digCorridor(plan, random, roomOf, static_cast<int8_t>(bestFrom),
                    static_cast<int8_t>(bestTo), depth);
    }
    // Two or three extra links at depth 0, none or one at depth 1.
    const int loops = roundToInt(2 * (1 - depth)) + below(random, 2);
    const int count = static_cast<int>(rooms.size());
    for (int loop = 0; loop < loops && count > 2; ++loop) {
        const int from = below(random, count);
        // The offset runs from 1 to count - 1, so `to` is never `from`: with 5 rooms and from = 3,
        // the draws 0..3 give 4, 0, 1 and 2.
        const int to = (from + 1 + below(random, count - 1)) % count;
        digCorridor(plan, random, roomOf, static_cast<int8_t>(from), static_cast<int8_t>(to),
                    depth);
    }
    // Comes after the links, because spurs start from corridor cells and must see all floor they
    // might touch.
    carveSpurs(plan, random, roomOf, roundToInt(5 * depth));
}

int rockAround(const std::array<std::array<bool, SIDE>, SIDE>& rock, int row, int col, int reach) {
    int count = 0;
    for (int dr = -reach; dr <= reach; ++dr) {
        for (int dc = -reach; dc <= reach; ++dc) {
            const int r = row + dr, c = col + dc;
            // Cells beyond the grid count as rock, and so does the cell itself if it is rock. A
            // reach of 1 looks at 9 cells, a reach of 2 at 25.
            count += r < 0 || r >= SIDE || c < 0 || c >= SIDE || rock[r][c];
        }
    }
    return count;
}

// Cellular growth: rock where most of the neighbourhood is rock; in the first rounds also
// where a wide neighbourhood is almost free of it, which breaks up open ground with pillars.
void growCavern(Plan& plan, Random& random, double depth) {
    // The share of rock in the first scatter, from 45 % at depth 0 to 50 % at depth 1; more rock
    // leaves narrower caves.
    const double fill = 0.45 + 0.05 * depth;
    std::array<std::array<bool, SIDE>, SIDE> rock{};
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            rock[row][col] = !inside(row, col) || chance(random, fill);
        }
    }
    for (int round = 0; round < 7; ++round) {
        // A round reads only the state before it and writes into a copy; changing `rock` in place
        // would make the result depend on the scan order.
        auto next = rock;
        for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
            for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
                // At least 5 rock cells of 9 make rock. Rounds 0 to 3 also put rock where at most
                // 2 of 25 cells are rock; rounds 4 to 6 only smooth what those pillars left.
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
    // Shifting the grid by a cell at random keeps mazes from always using the same rows and
    // columns.
    const int rowOrigin = FLOOR_FIRST + below(random, 2);
    const int colOrigin = FLOOR_FIRST + below(random, 2);
    // Maze cells lie two apart, with a wall cell between. If the last allowed row is 17 past the
    // origin, there are 17 / 2 + 1 = 9 rows of cells and the last lies 16 past it.
    const int rows = (FLOOR_LAST - rowOrigin) / 2 + 1;
    const int cols = (FLOOR_LAST - colOrigin) / 2 + 1;
    auto rowOf = [&](int cell) { return rowOrigin + 2 * (cell / cols); };
    auto colOf = [&](int cell) { return colOrigin + 2 * (cell % cols); };
    std::vector<bool> visited(static_cast<size_t>(rows * cols), false);
    // Growing tree: taking the newest cell gives long winding passages, a random one short
    // branches; deeper mazes take the newest more often.
    const double newest = 0.5 + 0.5 * depth;
    std::vector<int> active{below(random, rows * cols)};
    visited[static_cast<size_t>(active[0])] = true;
    carve(plan, rowOf(active[0]), colOf(active[0]));
    // Links each cell once to a cell already dug, so up to the end of this loop there is exactly
    // one way between any two cells.
    while (!active.empty()) {
        const size_t pick =
            chance(random, newest)
                ? active.size() - 1
                : static_cast<size_t>(below(random, static_cast<int>(active.size())));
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
        // A cell with no unvisited neighbour can never get one again, so it leaves the list. The
        // maze is complete when the list is empty.
        if (count == 0) {
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        const int next = choices[below(random, count)];
        visited[static_cast<size_t>(next)] = true;
        // Opens the wall cell between the two along with the new cell.
        carveStraight(plan, rowOf(cell), colOf(cell), rowOf(next), colOf(next));
        active.push_back(next);
    }
    // Braiding: shallow mazes get loops where dead ends were, so a pursued player can circle.
    const double braid = 0.05 + 0.5 * (1 - depth);
    // The chance that a dead end is opened falls from 0.55 at depth 0 to 0.05 at depth 1. Openings
    // made here are seen by the cells that follow, so one opening may save a neighbour from being
    // a dead end.
    for (int cell = 0; cell < rows * cols; ++cell) {
        const int row = rowOf(cell);
        const int col = colOf(cell);
        int open = 0;
        for (int direction = 0; direction < 4; ++direction) {
            open += isFloorIn(plan, row + ROW_STEP[direction], col + COL_STEP[direction]);
        }
        if (open == 1 && chance(random, braid)) {
            const int direction = below(random, 4);
            const int wallRow = row + ROW_STEP[direction];
            const int wallCol = col + COL_STEP[direction];
            // Two steps on must be another maze cell within the limits; otherwise the opening
            // would only make a niche at the edge.
            if (inside(row + 2 * ROW_STEP[direction], col + 2 * COL_STEP[direction])) {
                carve(plan, wallRow, wallCol);
            }
        }
    }
    // Up to two plazas at depth 0 and none at depth 1.
    const int plazas = below(random, 1 + roundToInt(2 * (1 - depth)));
    for (int plaza = 0; plaza < plazas; ++plaza) {
        const int cell = below(random, rows * cols);
        // Three by three cells join four maze cells and clear the walls between them. At the edge,
        // carve drops what lies outside.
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
    // Size, spacing and whether every second row of pillars is left out; size 0 means no pillars.
    static constexpr Pattern PATTERNS[] = {{1, 2, false}, {1, 3, false}, {2, 3, false},
                                           {2, 4, false}, {1, 3, true},  {0, 3, false}};
    int pattern = below(random, 6);
    // Measured by the spans, which are one less than the sides: a 9 x 9 hall gives 64 and gets
    // posts instead, while 9 x 8 gives 56 and may stay empty.
    if (PATTERNS[pattern].size == 0 && (hall.bottom - hall.top) * (hall.right - hall.left) > 60) {
        pattern = 0;
    }
    const Pattern& chosen = PATTERNS[pattern];
    const int top = hall.top + 1 + below(random, 2);
    const int left = hall.left + 1 + below(random, 2);
    if (chosen.size == 0) {
        return;
    }
    // The last row of a pillar must lie above the hall's last row. As `top` is at least one below
    // the first, a ring of floor remains along the walls, and a doorway there opens onto floor.
    for (int row = top; row + chosen.size - 1 < hall.bottom; row += chosen.spacing) {
        if (chosen.everyOtherRow && (row - top) / chosen.spacing % 2 == 1) {
            continue;
        }
        for (int col = left; col + chosen.size - 1 < hall.right; col += chosen.spacing) {
            for (int dr = 0; dr < chosen.size; ++dr) {
                for (int dc = 0; dc < chosen.size; ++dc) {
                    fillRock(plan, row + dr, col + dc);
                }
            }
        }
    }
}

// Halls split by straight walls with doorways, each hall with its own pillars.
void splitHall(Plan& plan, Random& random, const Box& hall, double depth) {
    const int height = hall.bottom - hall.top + 1;
    const int width = hall.right - hall.left + 1;
    const int smallest = 5;
    // A split needs two halves of at least 5 rows and a wall: 11 rows.
    const bool canSplitRows = height >= 2 * smallest + 1;
    const bool canSplitCols = width >= 2 * smallest + 1;
    // The size that forces a split shrinks from above 150 cells at depth 0 to above 70 at depth 1,
    // so deeper levels have smaller halls.
    const bool big = height * width > 150 - roundToInt(80 * depth);
    // The recursion ends when neither side can be split, or in six of ten cases once the hall is
    // no longer big.
    if ((!canSplitRows && !canSplitCols) || (!big && chance(random, 0.6))) {
        raisePillars(plan, random, hall);
        return;
    }
    // The wall goes across the longer side, so halls do not turn into strips; a square one is
    // decided by chance.
    const bool acrossRows = canSplitRows && (!canSplitCols || height > width ||
                                             (height == width && chance(random, 0.5)));
    // One doorway, or two with a chance of 0.6 at depth 0 down to 0.1 at depth 1. Both may fall on
    // the same cell.
    const int doors = 1 + chance(random, 0.6 - 0.5 * depth);
    if (acrossRows) {
        // A hall over rows 4 to 14 can only get its wall at row 9, which leaves rows 4-8 and
        // 10-14.
        const int wall = between(random, hall.top + smallest, hall.bottom - smallest);
        for (int col = hall.left; col <= hall.right; ++col) {
            fillRock(plan, wall, col);
        }
        // A wall built later inside one half can end right at this doorway. The floor beside that
        // wall then meets the doorway only at a corner, and openCornerContacts opens the way
        // again.
        for (int door = 0; door < doors; ++door) {
            carve(plan, wall, between(random, hall.left, hall.right));
        }
        splitHall(plan, random, Box{hall.top, hall.left, wall - 1, hall.right}, depth);
        splitHall(plan, random, Box{wall + 1, hall.left, hall.bottom, hall.right}, depth);
    } else {
        const int wall = between(random, hall.left + smallest, hall.right - smallest);
        for (int row = hall.top; row <= hall.bottom; ++row) {
            fillRock(plan, row, wall);
        }
        for (int door = 0; door < doors; ++door) {
            carve(plan, between(random, hall.top, hall.bottom), wall);
        }
        splitHall(plan, random, Box{hall.top, hall.left, hall.bottom, wall - 1}, depth);
        splitHall(plan, random, Box{hall.top, wall + 1, hall.bottom, hall.right}, depth);
    }
}

void buildHalls(Plan& plan, Random& random, double depth) {
    // A rock margin inside the floor limits leaves wall cells where the exit can be set.
    const Box all{FLOOR_FIRST + 1 + below(random, 2), FLOOR_FIRST + 1 + below(random, 2),
                  FLOOR_LAST - 1 - below(random, 2), FLOOR_LAST - 1 - below(random, 2)};
    carveBox(plan, all);
    splitHall(plan, random, all, depth);
}

void buildArena(Plan& plan, Random& random, double depth) {
    const int margin = below(random, 3);
    const Box area{FLOOR_FIRST + margin, FLOOR_FIRST + margin, FLOOR_LAST - margin,
                   FLOOR_LAST - margin};
    const double middle = (area.top + area.bottom) / 2.0;
    // Half a cell more than the distance from the middle to the outermost row, so the edge rows
    // count as whole cells.
    const double radius = (area.bottom - area.top) / 2.0 + 0.5;
    const int form = below(random, 4);
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int col = area.left; col <= area.right; ++col) {
            const double dr = std::abs(row - middle);
            const double dc = std::abs(col - middle);
            // Form 0 is the full square, 1 a disc slightly widened by the 8, 2 a diamond with its
            // tips cut off by the square, and 3 a cross whose arms reach the edge, with a smaller
            // diamond filling its corners.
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
    // 3 to 6 pillars at depth 0, 13 to 16 at depth 1. They may overlap, so fewer separate ones can
    // appear.
    const int pillars = 3 + roundToInt(10 * depth) + below(random, 4);
    for (int pillar = 0; pillar < pillars; ++pillar) {
        // Limits chosen for the larger size: a 2 x 2 pillar at area.bottom - 3 ends at area.bottom
        // - 2, which leaves two rows free at either edge.
        const int row = between(random, area.top + 2, area.bottom - 3);
        const int col = between(random, area.left + 2, area.right - 3);
        const int size = 1 + chance(random, 0.5);
        for (int dr = 0; dr < size; ++dr) {
            for (int dc = 0; dc < size; ++dc) {
                fillRock(plan, row + dr, col + dc);
            }
        }
    }
}

// Floor that meets floor only at a corner would let sight through where no one can walk:
// open one of the two rock cells between them.
void openCornerContacts(Plan& plan, Random& random) {
    // Opening a cell can create a new corner contact that the scan has already passed, so passes
    // repeat until one changes nothing. Floor is only ever added, which is why this ends. It has
    // to run before keepLargestPiece, because it can join pieces that were apart.
    for (bool changed = true; changed;) {
        changed = false;
        for (int row = FLOOR_FIRST; row < FLOOR_LAST; ++row) {
            for (int col = FLOOR_FIRST; col < FLOOR_LAST; ++col) {
                const bool a = isFloorIn(plan, row, col), b = isFloorIn(plan, row, col + 1);
                const bool c = isFloorIn(plan, row + 1, col), d = isFloorIn(plan, row + 1, col + 1);
                if (a && d && !b && !c) {
                    chance(random, 0.5) ? carve(plan, row, col + 1) : carve(plan, row + 1, col);
                    changed = true;
                } else if (b && c && !a && !d) {
                    chance(random, 0.5) ? carve(plan, row, col) : carve(plan, row + 1, col + 1);
                    changed = true;
                }
            }
        }
    }
}

// Steps over floor from one cell to every other; -1 where it cannot go.
using Steps = std::array<std::array<int, SIDE>, SIDE>;

// A breadth-first walk, so the first visit to a cell is by a shortest way. Cells at `limit` steps
// are recorded but not walked on from; SIDE * SIDE is longer than any way and so means no limit.
// The starting cell gets 0 without a test that it is floor.
Steps stepsFrom(const Plan& plan, int fromRow, int fromCol, int limit) {
    Steps steps;
    for (auto& row : steps) {
        row.fill(-1);
    }
    steps[fromRow][fromCol] = 0;
    std::deque<std::pair<int, int>> queue{{fromRow, fromCol}};
    while (!queue.empty()) {
        const auto [row, col] = queue.front();
        queue.pop_front();
        if (steps[row][col] == limit) {
            continue;
        }
        for (int direction = 0; direction < 4; ++direction) {
            const int nextRow = row + ROW_STEP[direction];
            const int nextCol = col + COL_STEP[direction];
            if (isFloorIn(plan, nextRow, nextCol) && steps[nextRow][nextCol] < 0) {
                steps[nextRow][nextCol] = steps[row][col] + 1;
                queue.emplace_back(nextRow, nextCol);
            }
        }
    }
    return steps;
}

// Keeps the largest piece of floor that hangs together; returns its size.
int keepLargestPiece(Plan& plan) {
    // Numbers the pieces from 1, with 0 for floor not yet assigned. Between pieces of equal size
    // the first in scan order stays, and a plan without floor returns 0.
    std::array<std::array<int, SIDE>, SIDE> piece{};
    int pieces = 0, largest = 0, largestSize = 0;
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (!isFloorIn(plan, row, col) || piece[row][col] != 0) {
                continue;
            }
            ++pieces;
            const Steps steps = stepsFrom(plan, row, col, SIDE * SIDE);
            int size = 0;
            for (int r = 0; r < SIDE; ++r) {
                for (int c = 0; c < SIDE; ++c) {
                    if (steps[r][c] >= 0) {
                        piece[r][c] = pieces;
                        ++size;
                    }
                }
            }
            if (size > largestSize) {
                largestSize = size, largest = pieces;
            }
        }
    }
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            if (plan.ground[row][col] == FLOOR && piece[row][col] != largest) {
                plan.ground[row][col] = ROCK;
            }
        }
    }
    return largestSize;
}

bool enemyCellFor(int row, int col, int startRow, int startCol) {
    return inEnemyStartArea(row, col, startRow, startCol);
}

// The start goes where greedy enemies arrive late and few at a time: first a cheap look at
// how many enemy cells lie a short walk away and how open the ground is, then a run of the
// pursuit itself for the most promising places.
bool chooseStart(Plan& plan, Random& random) {
    std::vector<std::pair<int, int>> floor;
    // The same floor in the form the pursuit model takes.
    FloorGrid grid{};
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (isFloorIn(plan, row, col)) {
                floor.emplace_back(row, col);
                grid.floor[row][col] = true;
            }
        }
    }
    struct Place {
        int score, row, col;
    };
    std::vector<Place> places;
    // Cells are drawn with repetition, so one place may be scored more than once.
    for (int sample = 0; sample < 90 && !floor.empty(); ++sample) {
        const auto [row, col] =
            floor[static_cast<size_t>(below(random, static_cast<int>(floor.size())))];
        int enemyCells = 0;
        for (const auto& [r, c] : floor) {
            enemyCells += enemyCellFor(r, c, row, col);
        }
        // meetsPromise asks for the same minimum later, so such a start would only waste the
        // attempt.
        if (enemyCells < MIN_ENEMY_CELLS) {
            continue;
        }
        const Steps near = stepsFrom(plan, row, col, 14);
        int crowd = 0;
        for (const auto& [r, c] : floor) {
            // Counts the enemy cells within 14 steps on foot; those close in a straight line but
            // far to walk are left out.
            crowd += near[r][c] >= 0 && enemyCellFor(r, c, row, col);
        }
        int open = 0;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                open += (dr != 0 || dc != 0) && isFloorIn(plan, row + dr, col + dc);
            }
        }
        // Lower is better. Ten enemy cells nearby, three open neighbours and a draw of 5 give 30 +
        // 12 + 5 = 47. The draw of 0 to 7 lets places of similar worth change order.
        places.push_back(Place{3 * crowd + 4 * open + below(random, 8), row, col});
    }
    if (places.empty()) {
        return false;
    }
    // Stable, so that ties fall the same way with every standard library.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.score < b.score; });
    // Only the eight best go on to the pursuit model.
    places.resize(std::min<size_t>(places.size(), 8));
    // One seed for all of them, so that they are compared under the same placement draws and not
    // by luck.
    const uint64_t placementSeed = nextRandom(random);
    double best = 0;
    for (size_t index = 0; index < places.size(); ++index) {
        const Place& place = places[index];
        const Pressure pressure = waitingPressure(grid, place.row, place.col, 24, 3, placementSeed);
        // Fewer arrivals and a later first one both lower the weight: 2 arrivals with the first at
        // 15 give 0.5, with the first at 5 they give 1.5.
        const double weight = pressure.arrivals - 0.1 * pressure.firstArrival;
        if (index == 0 || weight < best) {
            best = weight;
            plan.startRow = place.row;
            plan.startCol = place.col;
        }
    }
    return true;
}

// The exit goes into a wall niche or a dead end beside exactly one floor cell, at a walk from
// the start that grows with depth, from near the start to as far as the level allows.
bool chooseExit(Plan& plan, Random& random, double reach, int minSteps) {
    // Distances do not change below, since no ground is touched until the exit is chosen.
    const Steps steps = stepsFrom(plan, plan.startRow, plan.startCol, SIDE * SIDE);
    struct Candidate {
        int row, col, steps;
    };
    std::vector<Candidate> candidates;
    for (int row = FLOOR_FIRST; row <= FLOOR_LAST; ++row) {
        for (int col = FLOOR_FIRST; col <= FLOOR_LAST; ++col) {
            if (row == plan.startRow && col == plan.startCol) {
                continue;
            }
            int besideCount = 0, beside = -1;
            for (int direction = 0; direction < 4; ++direction) {
                if (isFloorIn(plan, row + ROW_STEP[direction], col + COL_STEP[direction])) {
                    ++besideCount;
                    beside = direction;
                }
            }
            // Exactly one floor neighbour means the exit can be entered from one side only and
            // cannot cut a passage in two.
            if (besideCount != 1) {
                continue;
            }
            const int fromRow = row + ROW_STEP[beside];
            const int fromCol = col + COL_STEP[beside];
            if (steps[fromRow][fromCol] < 0) {
                continue;
            }
            // Behind the exit, away from the floor, only rock: nothing seen past it.
            const int backRow = row - ROW_STEP[beside];
            const int backCol = col - COL_STEP[beside];
            // The side steps run across the line from the floor to the exit. With the floor to the
            // right, the cell behind is one to the left, and the cells above and below that one
            // are tested. The cell straight behind cannot be floor, or there would have been two
            // neighbours.
            const int sideRow = COL_STEP[beside] != 0;
            const int sideCol = ROW_STEP[beside] != 0;
            if (isFloorIn(plan, backRow + sideRow, backCol + sideCol) ||
                isFloorIn(plan, backRow - sideRow, backCol - sideCol)) {
                continue;
            }
            candidates.push_back(Candidate{row, col, steps[fromRow][fromCol] + 1});
        }
    }
    int farthest = 0;
    for (const Candidate& candidate : candidates) {
        farthest = std::max(farthest, candidate.steps);
    }
    // A reach of 0.65 with the farthest candidate at 40 steps aims for 26.
    const double target = reach * farthest;
    const Candidate* chosen = nullptr;
    double bestMiss = 0;
    for (const Candidate& candidate : candidates) {
        // Up to two steps of random error let near equals take turns: 24 steps against a target of
        // 26 with a draw of 1 is a miss of 3. Every candidate takes a draw, even one below
        // minSteps.
        const double miss = std::abs(candidate.steps - target) + below(random, 3);
        if (candidate.steps >= minSteps && (chosen == nullptr || miss < bestMiss)) {
            chosen = &candidate;
            bestMiss = miss;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    // Done last, because from here on the cell no longer counts as floor.
    plan.ground[chosen->row][chosen->col] = EXIT;
    return true;
}

void writePlan(MapImage& image, int level, const Plan& plan) {
    // The glyph of a rock cell is worked out from the open ground around it, so the whole grid
    // must be known before the first tile is set. The exit counts as open.
    OpenGround ground{};
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            ground.open[row][col] = plan.ground[row][col] != ROCK;
        }
    }
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            const uint8_t kind = plan.ground[row][col];
            setTileIn(image, row, col, level,
                      kind == FLOOR  ? FLOOR_GLYPH
                      : kind == EXIT ? EXIT_GLYPH
                                     : rockGlyph(ground, row, col));
        }
    }
    setStartOf(image, level, static_cast<uint8_t>(plan.startRow),
               static_cast<uint8_t>(plan.startCol));
}

// The enemies a player meets by the pursuit model, on the way to the exit and while he waits
// at the start, may grow with depth but stay within a budget, so no level turns into a flood
// before its time and no start into a trap.
double meetingBudget(double depth) {
    // From 8 at depth 0 to 40 at depth 1.
    return 8 + 32 * depth;
}
double waitingBudget(double depth) {
    // From 1.5 at depth 0 to 4.5 at depth 1.
    return 1.5 + 3 * depth;
}

bool meetsPromise(const LevelCheck& check, const Profile& profile, double depth) {
    // Every condition must hold, but arenas skip both budgets because their profile does not bound
    // meetings.
    return check.findings.empty() && check.enemyCells >= MIN_ENEMY_CELLS &&
           (!profile.meetingsBounded || (check.walkingArrivals <= meetingBudget(depth) &&
                                         check.waitingArrivals <= waitingBudget(depth))) &&
           check.floorTop >= FLOOR_FIRST && check.floorLeft >= FLOOR_FIRST &&
           check.floorBottom <= FLOOR_LAST && check.floorRight <= FLOOR_LAST &&
           check.exitSteps >= profile.minExitSteps;
}

bool buildLevel(MapImage& image, int level, LevelShape shape, double depth, const Profile& profile,
                Random& random) {
    Plan plan{};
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
    }
    // From here on all shapes go the same way, and each step that fails gives up the attempt so
    // that the caller can try another stream.
    openCornerContacts(plan, random);
    if (keepLargestPiece(plan) < MIN_FLOOR || !chooseStart(plan, random)) {
        return false;
    }
    // Moves in a straight line from exitNear to exitFar as depth goes from 0 to the deepest of
    // this kind. The default cave at depth 0.5 gets 0.3 + 0.7 * 0.5 = 0.65; a tutorial reaches its
    // 0.45 at depth 0.35.
    const double reach =
        profile.exitNear + (profile.exitFar - profile.exitNear) * depth / profile.deepest;
    if (!chooseExit(plan, random, std::min(reach, 1.0), profile.minExitSteps)) {
        return false;
    }
    // Written before the verdict, because checkLevel reads the image. A rejected attempt leaves
    // its tiles there until the next attempt or the fallback overwrites the level.
    writePlan(image, level, plan);
    return meetsPromise(checkLevel(image, level), profile, depth);
}

// Never needed in practice: an open hall with the exit in the far corner, which always passes.
void buildFallback(MapImage& image, int level) {
    Plan plan{};
    carveBox(plan, Box{FLOOR_FIRST, FLOOR_FIRST, FLOOR_LAST, FLOOR_LAST});
    // Set after the carving, which would turn it back into floor.
    plan.ground[FLOOR_LAST][FLOOR_LAST] = EXIT;
    plan.startRow = plan.startCol = FLOOR_FIRST;
    writePlan(image, level, plan);
}

constexpr LevelShape CYCLE[4] = {LevelShape::ROOMS, LevelShape::CAVERN, LevelShape::MAZE,
                                 LevelShape::HALLS};

// Every four levels bring the four shapes in a shuffled order, never one shape twice in a row;
// slot 0 and level 1 are rooms.
std::array<LevelShape, LEVEL_COUNT> shapeSchedule(CaveKind kind, uint64_t seed) {
    std::array<LevelShape, LEVEL_COUNT> shapes{};
    if (kind == CaveKind::ARENA) {
        shapes.fill(LevelShape::ARENA_FLOOR);
        return shapes;
    }
    shapes[0] = LevelShape::ROOMS;
    for (int first = 1; first < LEVEL_COUNT; first += 4) {
        // Each block of four has its own stream, apart from the streams that carve levels, so
        // changes in carving do not reshuffle the shapes.
        Random random = seededRandom(seed, 0x5A9E5, static_cast<uint64_t>(first));
        LevelShape block[4] = {CYCLE[0], CYCLE[1], CYCLE[2], CYCLE[3]};
        // Swaps each place with a random one at or before it, which makes all orders equally
        // likely.
        for (int i = 3; i > 0; --i) {
            std::swap(block[i], block[below(random, i + 1)]);
        }
        if (first == 1) {
            std::swap(block[0], *std::find(block, block + 4, LevelShape::ROOMS));
        } else if (block[0] == shapes[first - 1]) {
            // The four shapes of a block differ, so any of the other three breaks the repetition
            // with the level before.
            std::swap(block[0], block[1 + below(random, 3)]);
        }
        // With 90 levels the last block starts at 89 and only its first two shapes are used.
        for (int i = 0; i < 4 && first + i < LEVEL_COUNT; ++i) {
            shapes[first + i] = block[i];
        }
    }
    return shapes;
}

}  // namespace

LevelShape levelShape(CaveKind kind, uint64_t seed, int level) {
    // Works out the same schedule as generateCave, so the answer matches the cave of that kind and
    // seed. Levels out of range give the nearest slot.
    return shapeSchedule(kind, seed)[std::clamp(level, 0, LEVEL_COUNT - 1)];
}

const char* shapeName(LevelShape shape) {
    switch (shape) {
        case LevelShape::ROOMS:
            return "rooms and corridors";
        case LevelShape::CAVERN:
            return "cavern";
        case LevelShape::MAZE:
            return "maze";
        case LevelShape::HALLS:
            return "pillared halls";
        case LevelShape::ARENA_FLOOR:
            return "arena";
    }
    return "";
}

MapImage generateCave(CaveKind kind, uint64_t seed) {
    MapImage image = blankMapImage();
    const Profile profile = profileOf(kind);
    const auto shapes = shapeSchedule(kind, seed);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        // Slot 0 is never played; it gets a level like the first.
        const int played = std::max(level, FIRST_PLAYED_LEVEL);
        // Runs from 0 on the first played level to `deepest` on the last. With levels 1 to 90,
        // level 46 of a tutorial gets 0.35 * 45 / 89, about 0.18.
        const double depth = profile.deepest * (played - FIRST_PLAYED_LEVEL) /
                             (LAST_PLAYED_LEVEL - FIRST_PLAYED_LEVEL);
        bool built = false;
        // The stream depends on level and attempt alone, so a level that needs many attempts does
        // not change the ones after it, and the same seed gives the same cave.
        for (int attempt = 0; attempt < ATTEMPTS && !built; ++attempt) {
            Random random =
                seededRandom(seed, static_cast<uint64_t>(level), static_cast<uint64_t>(attempt));
            built = buildLevel(image, level, shapes[level], depth, profile, random);
        }
        if (!built) {
            buildFallback(image, level);
        }
    }
    return image;
}

}  // namespace glyphcave::tools
