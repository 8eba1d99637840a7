// utf8_text.h -- UTF-8 in and out for the tools' readable sources and reports
#pragma once

#include <string>
#include <string_view>

namespace glyphcave::tools {

// Appends the UTF-8 form of one character.
void appendUtf8(std::string& text, char32_t character);

// Takes the next character from `text` at `offset`, which lies inside it, and moves `offset`
// past the character. A malformed, overlong or truncated sequence, or a surrogate, gives false
// and moves past one byte.
bool nextUtf8(std::string_view text, size_t& offset, char32_t& character);

}  // namespace glyphcave::tools
