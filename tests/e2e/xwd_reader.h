// xwd_reader.h -- turns an X window dump (what `xwd` writes) into 0x00RRGGBB pixels
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave::e2e {

struct XwdImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // rows top first, 0x00RRGGBB
};

// Decodes a dump of a true-colour screen (24 or 32 bits per pixel, either byte order). False,
// with `error` saying why, for anything else or for a dump that is cut short.
bool decodeXwd(const std::string& bytes, XwdImage& image, std::string& error);

}  // namespace glyphcave::e2e
