// picture_maker.h -- title and end pictures made from readable UTF-8 text art
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphcave::tools {

// The pictures the project ships and the sources they are made from.
struct PictureRecipe {
    const char* source;
    const char* path;
};
inline constexpr PictureRecipe PICTURE_RECIPES[] = {
    {"tools/pictures/KM.txt", "data/KM.asc"},
    {"tools/pictures/WON.txt", "data/WON.asc"},
    {"tools/pictures/DIED.txt", "data/DIED.asc"},
};

// What a source gives: the 3600 picture bytes, or, when anything is wrong, no bytes and one
// message per fault.
struct PictureResult {
    std::vector<uint8_t> bytes;
    std::vector<std::string> problems;
};

// A source is up to 36 lines of up to 100 characters (LF or CR LF), each character drawn by
// one code page 437 glyph; short lines and missing lines are filled with blanks (32). Refused:
// text that is not UTF-8, characters without a glyph, control characters, the no-break space
// (byte 255, which only looks blank), and every character that would give a byte the picture
// reader or the text screen treats as a control: 7, 8, 9, 10, 13 and 26.
PictureResult makePicture(std::string_view source);

// The source text that shows these picture bytes, trailing blanks dropped; byte 0 becomes a
// blank. makePicture gives the bytes back unless they hold one it refuses.
std::string pictureSource(const std::vector<uint8_t>& bytes);

}  // namespace glyphcave::tools
