// picture_changes.h -- what of the shown picture differs from the one last presented, band by
// band, so a present draws again only what changed
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/sdl/sharp_scale.h"

namespace glyphcave::sdl {

// Changes are gathered per band of one text row, so a whip frame near the top and a score at
// the bottom are drawn again as two small rectangles, not as everything between them.
inline constexpr int BAND_HEIGHT = 16;
inline constexpr int BANDS = (SURFACE_HEIGHT + BAND_HEIGHT - 1) / BAND_HEIGHT;

// The picture (as showPicture takes it, read through pictureRow) compared with the copy of the
// one last presented: one span of picture pixels per band that changed, top band first; the
// count. Brings the copy up to date. The copy starts black, as the window does.
int takeChanges(const uint32_t* picture, int topLine, PixelSpan (&changes)[BANDS]);

}  // namespace glyphcave::sdl
