// Half blocks give each level row half a screen row, so a whole level fits beside the list.
#include "editor/view/level_thumbnail.h"

#include "levels/wall_joining.h"
#include "platform/platform.h"
#include "shell/glyph_tables.h"
#include "shell/text_screen.h"

namespace glyphcave {

uint32_t thumbnailColour(const LevelGrid& grid, int row, int col) {
    if (row == grid.startRow && col == grid.startCol) {
        return THUMB_START;
    }
    const uint8_t glyph = grid.tiles[row][col];
    if (glyph == FLOOR_GLYPH) {
        return THUMB_FLOOR;
    }
    if (glyph == EXIT_GLYPH) {
        return THUMB_EXIT;
    }
    if (isWallGlyph(glyph)) {
        return THUMB_WALL;
    }
    return glyph == 0 || glyph == BLANK_GLYPH ? THUMB_NOTHING : THUMB_ROCK;
}

void drawThumbnail(int row, int col, const LevelGrid& grid) {
    for (int line = 0; line < THUMBNAIL_ROWS && row + line <= SCREEN_ROWS; ++line) {
        for (int column = 0; column < THUMBNAIL_COLUMNS && col + column <= SCREEN_COLUMNS;
             ++column) {
            setColor(thumbnailColour(grid, 2 * line, column),
                     thumbnailColour(grid, 2 * line + 1, column));
            drawGlyphRow(row + line, col + column, &UPPER_HALF_BLOCK, 1);
        }
    }
}

}  // namespace glyphcave
