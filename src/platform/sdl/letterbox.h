// letterbox.h -- where the 800 x 600 picture sits in a window or screen, and the cell under a pixel
#pragma once

#include <algorithm>

#include "platform/platform.h"

namespace glyphcave::sdl {

// A rectangle of output pixels.
struct Letterbox {
    int x;
    int y;
    int width;
    int height;
};

// The largest 4:3 rectangle that fits an output of that size, centred on black bars.
constexpr Letterbox letterboxFor(int outputWidth, int outputHeight) {
    Letterbox box{0, 0, outputWidth, outputHeight};
    if (outputWidth * SURFACE_HEIGHT >= outputHeight * SURFACE_WIDTH) {
        box.width = outputHeight * SURFACE_WIDTH / SURFACE_HEIGHT;
    } else {
        box.height = outputWidth * SURFACE_HEIGHT / SURFACE_WIDTH;
    }
    box.x = (outputWidth - box.width) / 2;
    box.y = (outputHeight - box.height) / 2;
    return box;
}

struct CellPosition {
    int row;
    int col;
};

// The text cell shown under output pixel (x, y) of the picture in `box`. A pixel on the black
// bars, or in the stripe below row 37, gives the nearest cell of the grid.
constexpr CellPosition cellAt(Letterbox box, int x, int y) {
    if (box.width <= 0 || box.height <= 0) {
        return {1, 1};
    }
    // Picture pixel first, rounding down, so a cell's share of output pixels is its own.
    long pictureX = static_cast<long>(x - box.x) * SURFACE_WIDTH;
    long pictureY = static_cast<long>(y - box.y) * SURFACE_HEIGHT;
    long px = pictureX >= 0 ? pictureX / box.width : -1;
    long py = pictureY >= 0 ? pictureY / box.height : -1;
    int col = static_cast<int>(std::clamp(px / CELL_WIDTH + 1, 1L, long{SCREEN_COLUMNS}));
    int row = static_cast<int>(std::clamp(py / CELL_HEIGHT + 1, 1L, long{SCREEN_ROWS}));
    return {row, col};
}

}  // namespace glyphcave::sdl
