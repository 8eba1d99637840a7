// sharp_scale.h -- the picture enlarged on the processor for a window or screen of any size,
// kept sharp: enlarged by a whole factor without filtering, then filtered to the final size
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/ring_picture.h"

namespace glyphcave::sdl {

inline constexpr int MAX_SCALED_SIDE = 8192;

// Where one output column (or row) takes its colour from: a picture column (row), mixed with
// the next one by `weight` / 256 where the filtered step falls between two of them.
struct ScaleTap {
    uint16_t first;
    uint16_t second;
    uint16_t weight;
};

// The taps for one output size. Written by prepareSharpScale, read by scaleRegion.
struct SharpScale {
    int width;
    int height;
    int factor;
    ScaleTap columns[MAX_SCALED_SIDE];
    ScaleTap rows[MAX_SCALED_SIDE];
};

// The whole factor for an output of that size: the smallest one whose enlargement is at least
// as large, so the filtered step only ever shrinks a little, at most `largest`.
int sharpFactorFor(int width, int height, int largest);

// Sets the taps for an output of width x height (each 1..MAX_SCALED_SIDE) and that factor.
void prepareSharpScale(SharpScale& scale, int width, int height, int factor);

// A rectangle, first and last included.
struct PixelSpan {
    int left;
    int top;
    int right;
    int bottom;
};

// The output pixels whose colour comes from any picture pixel in `changed` (picture pixels).
PixelSpan outputSpanFor(const SharpScale& scale, PixelSpan changed);

// Draws the output pixels of `span` from `picture` (as pictureRow reads it, 0x00RRGGBB) into
// `out`, whose row y starts at out + y * outPitch (pixels), 0x00RRGGBB.
void scaleRegion(const SharpScale& scale, const uint32_t* picture, int topLine, PixelSpan span,
                 uint32_t* out, int outPitch);

}  // namespace glyphcave::sdl
