/*
 * Converts between characters and their UTF-8 bytes. appendUtf8 encodes whatever value it gets,
 * while nextUtf8 checks each sequence and moves on even after a bad one, so a caller's loop always
 * ends.
 */
#include "utf8_text.h"

namespace glyphcave::tools {

void appendUtf8(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        // The first byte tells the length and holds the top bits, and each later byte carries six
        // more: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// On false, `character` is left unchanged.
bool nextUtf8(std::string_view text, size_t& offset, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        character = lead;
        ++offset;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        ++offset;
        return false;
    }
    if (offset + length > text.size()) {
        ++offset;
        return false;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[offset + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the first byte is skipped, so in C3 41 the "A" is still read as the next
            // character.
            ++offset;
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // `smallest` catches overlong forms: C1 81 decodes to 0x41, below the 0x80 where two bytes
    // begin.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++offset;
        return false;
    }
    character = value;
    offset += length;
    return true;
}

}  // namespace glyphcave::tools
