// Wall joining: by hand from the wall neighbours, or for generated rock from the open ground.
#include "levels/wall_joining.h"

namespace glyphcave {

namespace {

constexpr uint8_t GLYPH_BY_ARMS[16] = {
    WALL_POST,            // none
    WALL_END_FROM_UP,     // up
    WALL_END_FROM_RIGHT,  // right
    WALL_UP_RIGHT,        // up, right
    WALL_END_FROM_DOWN,   // down
    WALL_VERTICAL,        // up, down
    WALL_DOWN_RIGHT,      // right, down
    WALL_TEE_RIGHT,       // up, right, down
    WALL_END_FROM_LEFT,   // left
    WALL_UP_LEFT,         // up, left
    WALL_HORIZONTAL,      // right, left
    WALL_TEE_UP,          // up, right, left
    WALL_DOWN_LEFT,       // down, left
    WALL_TEE_LEFT,        // up, down, left
    WALL_TEE_DOWN,        // right, down, left
    WALL_CROSS,           // all four
};

bool openAt(const OpenGround& ground, int row, int col) {
    return insideLevel(row, col) && ground.open[row][col];
}

bool isWall(const OpenGround& ground, int row, int col) {
    if (!insideLevel(row, col) || ground.open[row][col]) {
        return false;
    }
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (openAt(ground, row + dr, col + dc)) {
                return true;
            }
        }
    }
    return false;
}

// Wall cells (r1, c1) and (r2, c2) side by side join when open ground flanks their seam.
bool joined(const OpenGround& ground, int r1, int c1, int r2, int c2) {
    if (!isWall(ground, r2, c2)) {
        return false;
    }
    const int acrossRow = c1 != c2;  // a horizontal pair is flanked above and below
    const int acrossCol = r1 != r2;
    return openAt(ground, r1 - acrossRow, c1 - acrossCol) ||
           openAt(ground, r2 - acrossRow, c2 - acrossCol) ||
           openAt(ground, r1 + acrossRow, c1 + acrossCol) ||
           openAt(ground, r2 + acrossRow, c2 + acrossCol);
}

}  // namespace

uint8_t wallGlyphFor(int arms) {
    return GLYPH_BY_ARMS[arms & 15];
}

int wallArmsOf(uint8_t glyph) {
    // From all four sides down, so that the post, drawn like the cross, reads as the cross.
    for (int arms = 15; arms >= 0; --arms) {
        if (GLYPH_BY_ARMS[arms] == glyph) {
            return arms;
        }
    }
    return -1;
}

bool isWallGlyph(uint8_t glyph) {
    return wallArmsOf(glyph) >= 0;
}

uint8_t joinedWallAt(int row, int col, int level) {
    // Off the grid a cell reads as glyph 0, which is no wall.
    int arms = 0;
    arms |= isWallGlyph(tileAt(row - 1, col, level)) ? ARM_UP : 0;
    arms |= isWallGlyph(tileAt(row, col + 1, level)) ? ARM_RIGHT : 0;
    arms |= isWallGlyph(tileAt(row + 1, col, level)) ? ARM_DOWN : 0;
    arms |= isWallGlyph(tileAt(row, col - 1, level)) ? ARM_LEFT : 0;
    return wallGlyphFor(arms);
}

uint8_t rockGlyph(const OpenGround& ground, int row, int col) {
    if (!isWall(ground, row, col)) {
        return BLANK_GLYPH;
    }
    int arms = 0;
    arms |= joined(ground, row, col, row - 1, col) ? ARM_UP : 0;
    arms |= joined(ground, row, col, row, col + 1) ? ARM_RIGHT : 0;
    arms |= joined(ground, row, col, row + 1, col) ? ARM_DOWN : 0;
    arms |= joined(ground, row, col, row, col - 1) ? ARM_LEFT : 0;
    return wallGlyphFor(arms);
}

}  // namespace glyphcave
