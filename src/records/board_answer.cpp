// Reading the world board's answers: a small JSON reader for the few shapes the board sends,
// which never reads past its text and gives up on anything else.
#include "records/board_answer.h"

#include <cstdint>

#include "platform/code_page_437.h"
#include "records/game_figures.h"

namespace glyphcave {

namespace {

// Where reading stands in an answer; `failed` once anything did not fit.
struct JsonReader {
    std::string_view text;
    size_t at;
    bool failed;
};

// Nesting deeper than this is no answer of the board's.
constexpr int JSON_DEPTH_LIMIT = 8;
// Every number the board sends is a whole one within 2^53, as JSON readers everywhere keep them.
constexpr int64_t WHOLE_NUMBER_LIMIT = int64_t{1} << 53;

void skipBlanks(JsonReader& reader) {
    while (reader.at < reader.text.size() &&
           (reader.text[reader.at] == ' ' || reader.text[reader.at] == '\n' ||
            reader.text[reader.at] == '\r' || reader.text[reader.at] == '\t')) {
        ++reader.at;
    }
}

bool take(JsonReader& reader, char expected) {
    skipBlanks(reader);
    if (reader.at < reader.text.size() && reader.text[reader.at] == expected) {
        ++reader.at;
        return true;
    }
    return false;
}

int hexDigit(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// A string, its characters turned into code page 437 glyphs.
std::string readString(JsonReader& reader) {
    std::string glyphs;
    if (!take(reader, '"')) {
        reader.failed = true;
        return glyphs;
    }
    while (reader.at < reader.text.size()) {
        char next = reader.text[reader.at];
        if (next == '"') {
            ++reader.at;
            return glyphs;
        }
        char32_t character = 0;
        if (next == '\\') {
            if (reader.at + 1 >= reader.text.size()) {
                break;
            }
            char escape = reader.text[reader.at + 1];
            reader.at += 2;
            if (escape == 'u') {
                if (reader.at + 4 > reader.text.size()) {
                    break;
                }
                for (int digit = 0; digit < 4; ++digit) {
                    int value = hexDigit(reader.text[reader.at++]);
                    if (value < 0) {
                        reader.failed = true;
                        return glyphs;
                    }
                    character = character * 16 + static_cast<char32_t>(value);
                }
            } else {
                const std::string_view escapes = "\"\\/bfnrt";
                const char32_t meant[] = {'"', '\\', '/', 8, 12, 10, 13, 9};
                size_t which = escapes.find(escape);
                if (which == std::string_view::npos) {
                    break;
                }
                character = meant[which];
            }
        } else if (!nextUtf8(reader.text, reader.at, character)) {
            character = '?';
        }
        int glyph = cp437FromUnicode(character);
        glyphs += static_cast<char>(glyph < 0 ? '?' : glyph);
    }
    reader.failed = true;
    return glyphs;
}

// The characters a JSON number is written with.
bool isNumberCharacter(char character) {
    return (character >= '0' && character <= '9') || character == '-' || character == '+' ||
           character == '.' || character == 'e' || character == 'E';
}

// Passes over a number of any form: another member's may have a fraction or an exponent.
void skipNumber(JsonReader& reader) {
    skipBlanks(reader);
    const size_t start = reader.at;
    while (reader.at < reader.text.size() && isNumberCharacter(reader.text[reader.at])) {
        ++reader.at;
    }
    if (reader.at == start) {
        reader.failed = true;
    }
}

// A whole number from `least` to `most`, written as the board writes its numbers (a minus,
// digits); a fraction, an exponent or a number out of that range fails the reading, so no
// field ever holds what it cannot.
int64_t readWholeNumber(JsonReader& reader, int64_t least, int64_t most) {
    skipBlanks(reader);
    const bool negative = reader.at < reader.text.size() && reader.text[reader.at] == '-';
    if (negative) {
        ++reader.at;
    }
    const size_t start = reader.at;
    int64_t value = 0;
    while (reader.at < reader.text.size() && reader.text[reader.at] >= '0' &&
           reader.text[reader.at] <= '9') {
        value = value * 10 + (reader.text[reader.at++] - '0');
        if (value > WHOLE_NUMBER_LIMIT) {
            reader.failed = true;
            return 0;
        }
    }
    if (negative) {
        value = -value;
    }
    if (reader.at == start ||
        (reader.at < reader.text.size() && isNumberCharacter(reader.text[reader.at])) ||
        value < least || value > most) {
        reader.failed = true;
        return 0;
    }
    return value;
}

bool readWord(JsonReader& reader, std::string_view word) {
    skipBlanks(reader);
    if (reader.text.substr(reader.at, word.size()) == word) {
        reader.at += word.size();
        return true;
    }
    reader.failed = true;
    return false;
}

void skipValue(JsonReader& reader, int depth);

// Reads an object's members one by one: true while one was read into `key`, the reader then
// standing on its value; false at the end (or on a failure).
bool nextMember(JsonReader& reader, bool& first, std::string& key) {
    if (reader.failed) {
        return false;
    }
    if (take(reader, '}')) {
        return false;
    }
    if (!first && !take(reader, ',')) {
        reader.failed = true;
        return false;
    }
    first = false;
    key = readString(reader);
    if (reader.failed || !take(reader, ':')) {
        reader.failed = true;
        return false;
    }
    return true;
}

void skipValue(JsonReader& reader, int depth) {
    skipBlanks(reader);
    if (depth > JSON_DEPTH_LIMIT || reader.at >= reader.text.size()) {
        reader.failed = true;
        return;
    }
    char next = reader.text[reader.at];
    if (next == '"') {
        readString(reader);
    } else if (next == '{') {
        ++reader.at;
        bool first = true;
        std::string key;
        while (nextMember(reader, first, key)) {
            skipValue(reader, depth + 1);
        }
    } else if (next == '[') {
        ++reader.at;
        bool first = true;
        while (!reader.failed && !take(reader, ']')) {
            if (!first && !take(reader, ',')) {
                reader.failed = true;
                return;
            }
            first = false;
            skipValue(reader, depth + 1);
        }
    } else if (next == 't') {
        readWord(reader, "true");
    } else if (next == 'f') {
        readWord(reader, "false");
    } else if (next == 'n') {
        readWord(reader, "null");
    } else {
        skipNumber(reader);
    }
}

bool readBool(JsonReader& reader) {
    skipBlanks(reader);
    if (reader.text.substr(reader.at, 4) == "true") {
        reader.at += 4;
        return true;
    }
    readWord(reader, "false");
    return false;
}

bool readEntry(JsonReader& reader, WorldEntry& entry) {
    if (!take(reader, '{')) {
        return false;
    }
    bool first = true;
    std::string key;
    // Each of the four fields, once at least: one given twice stands in for no other.
    unsigned fields = 0;
    while (nextMember(reader, first, key)) {
        if (key == "name") {
            entry.name = readString(reader);
            fields |= 1;
        } else if (key == "level") {
            entry.level = static_cast<int>(readWholeNumber(reader, 1, FINAL_LEVEL));
            fields |= 2;
        } else if (key == "score") {
            entry.score = static_cast<int32_t>(readWholeNumber(reader, INT32_MIN, INT32_MAX));
            fields |= 4;
        } else if (key == "finished") {
            entry.finished = readBool(reader);
            fields |= 8;
        } else {
            skipValue(reader, 2);
        }
    }
    return !reader.failed && fields == 15;
}

}  // namespace

bool readRunAnswer(std::string_view json, RunAnswer& answer) {
    JsonReader reader = {json, 0, false};
    answer = RunAnswer{0, 0, ""};
    if (!take(reader, '{')) {
        return false;
    }
    bool first = true;
    bool ranked = false;
    bool refused = false;
    std::string key;
    while (nextMember(reader, first, key)) {
        if (key == "rank") {
            answer.rank = readWholeNumber(reader, 1, WHOLE_NUMBER_LIMIT);
            ranked = true;
        } else if (key == "total") {
            answer.total = readWholeNumber(reader, 1, WHOLE_NUMBER_LIMIT);
        } else if (key == "error") {
            answer.error = readString(reader);
            refused = true;
        } else {
            skipValue(reader, 1);
        }
    }
    // A rank is one of the runs the board holds.
    return !reader.failed && (refused || (ranked && answer.rank <= answer.total));
}

bool readWorldEntries(std::string_view json, std::vector<WorldEntry>& entries, size_t most) {
    JsonReader reader = {json, 0, false};
    entries.clear();
    if (!take(reader, '{')) {
        return false;
    }
    bool first = true;
    bool listed = false;
    std::string key;
    while (nextMember(reader, first, key)) {
        if (key != "entries") {
            skipValue(reader, 1);
            continue;
        }
        listed = true;
        if (!take(reader, '[')) {
            return false;
        }
        bool firstEntry = true;
        while (!reader.failed && !take(reader, ']')) {
            if (!firstEntry && !take(reader, ',')) {
                return false;
            }
            firstEntry = false;
            WorldEntry entry = {};
            if (!readEntry(reader, entry)) {
                return false;
            }
            if (entries.size() < most) {
                entries.push_back(entry);
            }
        }
    }
    return !reader.failed && listed;
}

}  // namespace glyphcave
