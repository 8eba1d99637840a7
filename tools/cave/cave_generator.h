// cave_generator.h -- whole caves of 90 levels made from a seed, the same bytes every time
#pragma once

#include <cstdint>

#include "maps/map_image.h"

namespace glyphcave::tools {

// The kinds of cave the generator makes: the game's own, a gentle one to learn on, and one of
// open arenas.
enum class CaveKind : uint8_t { DEFAULT_CAVE, TUTORIAL, ARENA };

// The shapes a level takes.
enum class LevelShape : uint8_t { ROOMS, CAVERN, MAZE, HALLS, ARENA_FLOOR, FINALE };
inline constexpr int LEVEL_SHAPES = 6;

// The cave files the project ships, each with the seed it is made from.
struct CaveRecipe {
    const char* name;
    CaveKind kind;
    uint64_t seed;
    const char* path;
};
inline constexpr CaveRecipe CAVE_RECIPES[] = {
    {"default", CaveKind::DEFAULT_CAVE, 1990, "data/default.map"},
    {"tutorial", CaveKind::TUTORIAL, 7, "maps/tutorial.map"},
    {"arena", CaveKind::ARENA, 51, "maps/arena.map"},
};

// Floor stays in rows and columns 2..29, so every wall lies in 1..30 and stays in view.
inline constexpr int FLOOR_FIRST = 2;
inline constexpr int FLOOR_LAST = 29;
// Enough room for the 51 enemies that placement finds cells quickly.
inline constexpr int MIN_ENEMY_CELLS = 120;

// Every slot 0..90 holds a level whose start is on floor with a reachable exit, at least
// MIN_ENEMY_CELLS enemy cells and floor only in FLOOR_FIRST..FLOOR_LAST; walls are joined
// double-line glyphs, floor FLOOR_GLYPH, the exit EXIT_GLYPH, other cells blank. The way to
// the exit grows longer and turns more often with depth.
MapImage generateCave(CaveKind kind, uint64_t seed);

// The shape the generator gives a level (0..90) of that cave.
LevelShape levelShape(CaveKind kind, uint64_t seed, int level);
const char* shapeName(LevelShape shape);

}  // namespace glyphcave::tools
