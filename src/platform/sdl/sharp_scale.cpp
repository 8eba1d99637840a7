// The sharp enlargement, done by table: each output column and row knows the one or two picture
// columns and rows it shows, so a changed cell is scaled again without touching the rest.
#include "platform/sdl/sharp_scale.h"

#include <algorithm>
#include <cmath>

namespace glyphcave::sdl {
namespace {

constexpr uint32_t FULL_WEIGHT = 256;

// Output position o of `outSize` shows the enlarged picture (pictureSize x factor texels) at
// texel centre t, filtered between texels floor(t) and floor(t) + 1; each texel is a copy of
// picture pixel texel / factor.
void makeTaps(ScaleTap* taps, int outSize, int pictureSize, int factor) {
    int lastTexel = pictureSize * factor - 1;
    for (int o = 0; o < outSize; ++o) {
        double t = (o + 0.5) * pictureSize * factor / outSize - 0.5;
        t = std::clamp(t, 0.0, static_cast<double>(lastTexel));
        int texel = static_cast<int>(t);
        int next = std::min(texel + 1, lastTexel);
        auto weight = static_cast<uint32_t>(std::lround((t - texel) * FULL_WEIGHT));
        ScaleTap& tap = taps[o];
        tap.first = static_cast<uint16_t>(texel / factor);
        tap.second = static_cast<uint16_t>(next / factor);
        if (tap.first == tap.second || weight == 0) {
            tap.second = tap.first;
            weight = 0;
        } else if (weight >= FULL_WEIGHT) {
            tap.first = tap.second;
            weight = 0;
        }
        tap.weight = static_cast<uint16_t>(weight);
    }
}

uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t keep = FULL_WEIGHT - weight;
    uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
    uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8;
    return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

// The first and last output position whose taps read picture positions first..last.
void outputRange(const ScaleTap* taps, int outSize, int first, int last, int& from, int& to) {
    from = outSize;
    to = -1;
    for (int o = 0; o < outSize; ++o) {
        if (taps[o].second >= first && taps[o].first <= last) {
            from = std::min(from, o);
            to = o;
        }
    }
}

}  // namespace

int sharpFactorFor(int width, int height, int largest) {
    double scale = std::min(static_cast<double>(width) / SURFACE_WIDTH,
                            static_cast<double>(height) / SURFACE_HEIGHT);
    return std::clamp(static_cast<int>(std::ceil(scale - 1e-9)), 1, std::max(largest, 1));
}

void prepareSharpScale(SharpScale& scale, int width, int height, int factor) {
    scale.width = std::clamp(width, 1, MAX_SCALED_SIDE);
    scale.height = std::clamp(height, 1, MAX_SCALED_SIDE);
    scale.factor = std::max(factor, 1);
    makeTaps(scale.columns, scale.width, SURFACE_WIDTH, scale.factor);
    makeTaps(scale.rows, scale.height, SURFACE_HEIGHT, scale.factor);
}

PixelSpan outputSpanFor(const SharpScale& scale, PixelSpan changed) {
    PixelSpan span{};
    outputRange(scale.columns, scale.width, changed.left, changed.right, span.left, span.right);
    outputRange(scale.rows, scale.height, changed.top, changed.bottom, span.top, span.bottom);
    return span;
}

void scaleRegion(const SharpScale& scale, const uint32_t* picture, int topLine, PixelSpan span,
                 uint32_t* out, int outPitch) {
    int left = std::max(span.left, 0);
    int right = std::min(span.right, scale.width - 1);
    int top = std::max(span.top, 0);
    int bottom = std::min(span.bottom, scale.height - 1);
    for (int y = top; y <= bottom; ++y) {
        const ScaleTap& row = scale.rows[y];
        const uint32_t* upper = pictureRow(picture, topLine, row.first);
        const uint32_t* lower = pictureRow(picture, topLine, row.second);
        uint32_t* target = out + static_cast<long>(y) * outPitch;
        for (int x = left; x <= right; ++x) {
            const ScaleTap& column = scale.columns[x];
            uint32_t colour = column.weight == 0
                                  ? upper[column.first]
                                  : mix(upper[column.first], upper[column.second], column.weight);
            if (row.weight != 0) {
                uint32_t below = column.weight == 0 ? lower[column.first]
                                                    : mix(lower[column.first], lower[column.second],
                                                          column.weight);
                colour = mix(colour, below, row.weight);
            }
            target[x] = colour;
        }
    }
}

}  // namespace glyphcave::sdl
