// whip.h -- the whip spinning once around the player, frame by frame, killing what is next to him
#pragma once

#include <cstdint>

namespace glyphcave {

inline constexpr int WHIP_FRAMES = 8;

// The frames clockwise from above left: each frame's cell as an offset from the player, and its
// entry of WhipGlyphs. The same eight cells, in this order, are the kill cells of every frame.
struct WhipFrame {
    int rowOffset;
    int colOffset;
    int glyphEntry;
};
inline constexpr WhipFrame WHIP_FRAME_TABLE[WHIP_FRAMES] = {
    {-1, -1, 0}, {-1, 0, 1}, {-1, 1, 2}, {0, 1, 3}, {1, 1, 0}, {1, 0, 1}, {1, -1, 2}, {0, -1, 3},
};

// Plays frame whipFrame (1..8) over the freshly drawn playfield: prints its glyph in white at
// the frame's cell, steps whipFrame on (after frame 8 back to 0, with a clean drawPlayfield, so
// the eighth glyph is never shown), presents the page, then kills every slot on any of the
// eight cells around the player -- parked at (0, 0), one whip and one point each -- and holds
// the whips at MAX_WHIPS. Called by the play loop only while a spin runs.
void advanceWhip();

}  // namespace glyphcave
