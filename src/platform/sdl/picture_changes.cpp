// The copy of the picture as last presented, and the comparison that finds what changed.
#include "platform/sdl/picture_changes.h"

#include <algorithm>

#include "platform/ring_picture.h"

namespace glyphcave::sdl {

namespace {

// Kept in screen order, not ring order, so a scroll that only turns the ring still shows up as
// changed rows.
uint32_t presented[SURFACE_PIXELS];

}  // namespace

int takeChanges(const uint32_t* picture, int topLine, PixelSpan (&changes)[BANDS]) {
    int count = 0;
    for (int band = 0; band < BANDS; ++band) {
        PixelSpan changed{SURFACE_WIDTH, -1, -1, -1};
        int end = std::min(SURFACE_HEIGHT, (band + 1) * BAND_HEIGHT);
        for (int y = band * BAND_HEIGHT; y < end; ++y) {
            int left = 0;
            int right = 0;
            if (!takeRowChange(pictureRow(picture, topLine, y), presented + y * SURFACE_WIDTH, left,
                               right)) {
                continue;
            }
            changed.left = std::min(changed.left, left);
            changed.right = std::max(changed.right, right);
            changed.top = changed.top < 0 ? y : changed.top;
            changed.bottom = y;
        }
        if (changed.top >= 0) {
            changes[count++] = changed;
        }
    }
    return count;
}

}  // namespace glyphcave::sdl
