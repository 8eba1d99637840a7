// The field reader shared by the score board file and the two text entries.
#include "records/field_reader.h"

#include <algorithm>

namespace glyphcave {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool atEnd(const FieldSource& source) {
    return source.position >= source.data.size();
}

char current(const FieldSource& source) {
    return source.data[source.position];
}

// Consumes a CR and an LF right after it.
void consumeLineEnd(FieldSource& source) {
    char c = current(source);
    ++source.position;
    if (c == '\r' && !atEnd(source) && current(source) == '\n') {
        ++source.position;
    }
}

// After a field that ended on a blank or a closing quote: blanks, then at most one separator.
void skipAfterField(FieldSource& source) {
    while (!atEnd(source) && isBlank(current(source))) {
        ++source.position;
    }
    if (atEnd(source)) {
        return;
    }
    char c = current(source);
    if (c == ',' || c == '\n' || c == '\r') {
        consumeLineEnd(source);
    }
}

enum class FieldKind { NUMBER, TEXT, TYPED_NAME };

std::string readField(FieldSource& source, FieldKind kind, size_t limit) {
    source.position = std::min(source.position, source.data.size());
    while (!atEnd(source) && isBlank(current(source))) {
        ++source.position;
    }
    std::string field;
    size_t taken = 0;  // counts dropped characters too: only the first may open quotes
    bool quoted = false;
    while (!atEnd(source)) {
        char c = current(source);
        if (c == '\n' || c == '\r' || (c == ',' && !quoted)) {
            consumeLineEnd(source);
            return field;
        }
        if (c == '"' && (quoted || taken == 0)) {
            ++source.position;
            if (!quoted) {
                quoted = true;
            } else if (kind == FieldKind::NUMBER) {
                quoted = false;
            } else {
                skipAfterField(source);
                return field;
            }
            continue;
        }
        if (isBlank(c) && !quoted && kind != FieldKind::TYPED_NAME) {
            skipAfterField(source);
            return field;
        }
        if (taken < limit) {
            field += c;
        }
        ++taken;
        ++source.position;
    }
    return field;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

int prefixBase(std::string_view field) {
    if (field.size() < 2 || field[0] != '&') {
        return 10;
    }
    switch (field[1]) {
        case 'H':
        case 'h':
            return 16;
        case 'O':
        case 'o':
            return 8;
        case 'B':
        case 'b':
            return 2;
        default:
            return 10;
    }
}

}  // namespace

std::string readTextField(FieldSource& source, bool blanksAreCharacters) {
    return readField(source, blanksAreCharacters ? FieldKind::TYPED_NAME : FieldKind::TEXT,
                     TEXT_FIELD_LIMIT);
}

uint64_t readNumberField(FieldSource& source) {
    return numberValue(readField(source, FieldKind::NUMBER, NUMBER_FIELD_LIMIT));
}

uint64_t numberValue(std::string_view field) {
    int base = prefixBase(field);
    size_t i = 0;
    if (base != 10) {
        // Wrapping arithmetic keeps the low bits exact for any length.
        uint64_t value = 0;
        for (i = 2; i < field.size() && digitValue(field[i]) < base; ++i) {
            value =
                value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digitValue(field[i]));
        }
        return value;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    uint64_t value = 0;
    for (; i < field.size() && digitValue(field[i]) < 10; ++i) {
        value = value * 10 + static_cast<uint64_t>(digitValue(field[i]));
    }
    if (i < field.size() && field[i] == '.') {
        ++i;
        // Only the first fractional digit and whether any later one is non-zero decide the
        // rounding, so the result is exact where a double would not be.
        int first = -1;
        bool restNonZero = false;
        for (; i < field.size() && digitValue(field[i]) < 10; ++i) {
            if (first < 0) {
                first = digitValue(field[i]);
            } else if (field[i] != '0') {
                restNonZero = true;
            }
        }
        if (first > 5 || (first == 5 && (restNonZero || (value & 1) != 0))) {
            ++value;
        }
    }
    return negative ? 0 - value : value;
}

std::string typedName(std::string_view line) {
    FieldSource source = {line, 0};
    return readTextField(source, true);
}

}  // namespace glyphcave
