// ring_picture.h -- the picture as showPicture takes it, read in screen order, and the rows that
// changed since the last look: how every backend reads the game's picture
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace glyphcave {

// The top line a backend shows the ring from: `topLine` brought into 0..GRID_LINES - 1.
inline int ringTopLine(int topLine) {
    return std::clamp(topLine, 0, GRID_LINES - 1);
}

// Row y (0..SURFACE_HEIGHT - 1, top first as shown) of a picture as showPicture takes it: its
// first GRID_LINES rows a ring shown from `topLine` (0..GRID_LINES - 1), the rows below in place.
inline const uint32_t* pictureRow(const uint32_t* picture, int topLine, int y) {
    int line = y < GRID_LINES ? (y + topLine) % GRID_LINES : y;
    return picture + line * SURFACE_WIDTH;
}

// Turns the ring of `picture` (SURFACE_PIXELS) in place so that its rows lie in screen order:
// afterwards it shows the same from top line 0.
inline void unwrapPicture(uint32_t* picture, int topLine) {
    std::rotate(picture, picture + topLine * SURFACE_WIDTH, picture + GRID_LINES * SURFACE_WIDTH);
}

// Compares one row of SURFACE_WIDTH pixels with the copy of it last looked at. When they differ,
// brings the copy up to date and gives the first and last columns that differ; false, with
// nothing changed, when they are the same.
inline bool takeRowChange(const uint32_t* row, uint32_t* copy, int& left, int& right) {
    if (std::memcmp(row, copy, SURFACE_WIDTH * sizeof *row) == 0) {
        return false;
    }
    left = 0;
    while (row[left] == copy[left]) {
        ++left;
    }
    right = SURFACE_WIDTH - 1;
    while (row[right] == copy[right]) {
        --right;
    }
    std::memcpy(copy + left, row + left, (right - left + 1) * sizeof *row);
    return true;
}

}  // namespace glyphcave
