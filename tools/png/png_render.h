// png_render.h -- pictures of 0x00RRGGBB pixels as compressed PNG files, for the tools
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glyphcave::tools {

// The `width` x `height` pixels (0x00RRGGBB, rows top first) as an 8-bit RGB PNG, compressed.
// Empty when the sizes are not positive or do not match the pixels, or when libpng refuses.
std::vector<uint8_t> encodePng(std::span<const uint32_t> pixels, int width, int height);

// The same written to `path` through a temporary file and a rename. False, with the old file
// untouched, when the picture cannot be encoded or written.
bool writePng(const std::string& path, std::span<const uint32_t> pixels, int width, int height);

}  // namespace glyphcave::tools
