// field_reader.h -- the comma-separated fields of the score board file and of typed lines
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glyphcave {

// Characters a field keeps; the rest of a longer field is read and dropped up to its end, so
// the fields after it stay in step.
inline constexpr size_t TEXT_FIELD_LIMIT = 4096;
inline constexpr size_t NUMBER_FIELD_LIMIT = 22;

// Text being read field by field: the score board file after its text-mode translation, or a
// typed line. Owned by whoever reads; lives as long as that reading.
struct FieldSource {
    std::string_view data;
    size_t position;  // where the next field starts; data.size() when nothing is left
};

// Reads one text field and moves on past its end. A blank outside quotes ends the field, unless
// `blanksAreCharacters` (the typed name), when it belongs to it. Empty when nothing is left.
std::string readTextField(FieldSource& source, bool blanksAreCharacters);

// Reads one number field and converts it: the value modulo 2^64, so its low 32 or 8 bits are
// exact however long the field. 0 when nothing is left or the field has no digits.
uint64_t readNumberField(FieldSource& source);

// The value of a number field's text: decimal with an optional sign, a point rounded to the
// nearest integer (ties to even), or &H, &O, &B for base 16, 8, 2; modulo 2^64.
uint64_t numberValue(std::string_view field);

// The first field of a typed line, in which blanks are ordinary characters: leading blanks
// dropped, the rest up to the first comma, or the text between double quotes.
std::string typedName(std::string_view line);

}  // namespace glyphcave
