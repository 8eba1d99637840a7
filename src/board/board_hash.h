// board_hash.h -- SHA-256, the names of maps and runs on the board
#pragma once

#include <string>
#include <string_view>

namespace glyphcave {

// The SHA-256 of `bytes` as 64 lowercase hex digits.
std::string sha256Hex(std::string_view bytes);
// Whether `text` is 64 lowercase hex digits.
bool isSha256Hex(std::string_view text);

}  // namespace glyphcave
