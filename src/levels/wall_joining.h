// wall_joining.h -- the double-line glyph that joins each wall cell to its wall neighbours
#pragma once

#include <cstdint>

#include "levels/level_store.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

inline constexpr uint8_t WALL_POST = WALL_CROSS;  // ╬ a wall cell joined to nothing

// The sides a wall glyph's double strokes reach.
enum WallArm : uint8_t { ARM_UP = 1, ARM_RIGHT = 2, ARM_DOWN = 4, ARM_LEFT = 8 };

// The glyph whose double strokes reach exactly these sides (a set of WallArm, 0..15). One side
// gives an end cap (a short single bar across the wall's end); none gives the post, drawn as
// the cross: a wall cell joined to nothing has open ground on all four sides, so it can never
// be taken for a crossing of walls.
uint8_t wallGlyphFor(int arms);
// The sides a glyph reaches, or -1 when it is none of the wall glyphs (TileGlyphs entries 1 to
// 15); all four for the cross, which is also the post.
int wallArmsOf(uint8_t glyph);
bool isWallGlyph(uint8_t glyph);

// The wall glyph for a cell of the level store, joined to each side neighbour on the same level
// that holds a wall glyph. This is how a wall drawn by hand joins itself.
uint8_t joinedWallAt(int row, int col, int level);

// Which cells of a level are open ground: floor or exit. Everything else is rock.
struct OpenGround {
    bool open[LEVEL_SIDE][LEVEL_SIDE];
};

// The glyph of a rock cell. Rock that touches open ground, by side or corner, is wall; two
// wall cells side by side join only where open ground lies along the seam between them, so a
// thick wall shows as two lines around its open sides, not as a grid. Other rock is blank.
uint8_t rockGlyph(const OpenGround& ground, int row, int col);

}  // namespace glyphcave
