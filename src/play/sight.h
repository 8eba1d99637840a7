// sight.h -- what the player sees from his cell: 361 short rays over floor, marked and drawn
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int SIGHT_RADIUS = 3;
inline constexpr int RAY_COUNT = 361;  // whole degrees 0..360, both ends cast
// Degrees to radians as the game has always written it, not pi / 180: with it no ray
// position comes near a half, so rounding never depends on the last bit of a sine.
inline constexpr double DEGREE_FACTOR = 0.017453;

// The cells of every ray as (row, column) offsets from the player, steps 1..3, in the order
// of the angles. Made by the compiler.
struct SightRays {
    int8_t row[RAY_COUNT][SIGHT_RADIUS];
    int8_t col[RAY_COUNT][SIGHT_RADIUS];
};
extern const SightRays sightRays;

// Marks as seen, on the current level, every cell a ray reaches: a ray goes on only while the
// cell it leaves is floor, and ends where it would leave the level. Nothing when the player's
// own cell is not floor; the player's cell itself is never marked.
void markSeen();
// Prints, with a line break, the tile of every cell the rays reach, walking them exactly as
// markSeen does, in the current colour, at the screen row and column equal to the store's row
// and column. The page and the cursor end as if every ray's every cell had been printed.
void drawLitCells();

}  // namespace glyphcave
