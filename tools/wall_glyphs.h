// wall_glyphs.h -- the double-line glyph that joins each wall cell to its wall neighbours
#pragma once

#include <cstdint>

#include "levels/level_store.h"

namespace glyphcave::tools {

// The codes of TileGlyphs entries 0..15, named for the tools, which run without the
// game's tables; the tests hold them to the tables.
inline constexpr uint8_t BLANK_GLYPH = 32;
inline constexpr uint8_t WALL_DOWN_RIGHT = 201;      // ╔
inline constexpr uint8_t WALL_DOWN_LEFT = 187;       // ╗
inline constexpr uint8_t WALL_UP_RIGHT = 200;        // ╚
inline constexpr uint8_t WALL_UP_LEFT = 188;         // ╝
inline constexpr uint8_t WALL_VERTICAL = 186;        // ║
inline constexpr uint8_t WALL_HORIZONTAL = 205;      // ═
inline constexpr uint8_t WALL_TEE_RIGHT = 204;       // ╠
inline constexpr uint8_t WALL_TEE_DOWN = 203;        // ╦
inline constexpr uint8_t WALL_TEE_LEFT = 185;        // ╣
inline constexpr uint8_t WALL_TEE_UP = 202;          // ╩
inline constexpr uint8_t WALL_CROSS = 206;           // ╬
inline constexpr uint8_t WALL_END_FROM_UP = 208;     // ╨ a wall coming down ends here
inline constexpr uint8_t WALL_END_FROM_RIGHT = 198;  // ╞ a wall coming from the right ends
inline constexpr uint8_t WALL_END_FROM_DOWN = 210;   // ╥ a wall coming up ends here
inline constexpr uint8_t WALL_END_FROM_LEFT = 181;   // ╡ a wall coming from the left ends
inline constexpr uint8_t WALL_POST = 206;            // ╬ a post: a wall cell joined to nothing

// The sides a wall glyph's double strokes reach.
enum WallArm : uint8_t { ARM_UP = 1, ARM_RIGHT = 2, ARM_DOWN = 4, ARM_LEFT = 8 };

// The glyph whose double strokes reach exactly these sides (a set of WallArm, 0..15). One side
// gives an end cap (a short single bar across the wall's end); none gives the post, drawn as
// the cross: a wall cell joined to nothing has open ground on all four sides, so it can never
// be taken for a crossing of walls.
uint8_t wallGlyphFor(int arms);
// The sides a glyph reaches, or -1 when it is none of the wall glyphs above; all four for the
// cross, which is also the post.
int wallArmsOf(uint8_t glyph);

// Which cells of a level are open ground: floor or exit. Everything else is rock.
struct OpenGround {
    bool open[LEVEL_SIDE][LEVEL_SIDE];
};

// The glyph of a rock cell. Rock that touches open ground, by side or corner, is wall; two
// wall cells side by side join only where open ground lies along the seam between them, so a
// thick wall shows as two lines around its open sides, not as a grid. Other rock is blank.
uint8_t rockGlyph(const OpenGround& ground, int row, int col);

}  // namespace glyphcave::tools
