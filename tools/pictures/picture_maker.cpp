#include "pictures/picture_maker.h"

#include <cstdio>

#include "platform/code_page_437.h"
#include "shell/pictures.h"

namespace glyphcave::tools {

namespace {

const char* controlMeaning(int code) {
    switch (code) {
        case 7:
            return "it beeps instead of drawing";
        case 8:
            return "it steps the cursor back instead of drawing";
        case 9:
            return "it draws blanks up to the next tab stop";
        case 10:
            return "it breaks the line (and a CR LF pair shrinks to it when the file is read)";
        case 13:
            return "it returns the cursor instead of drawing";
        case 26:
            return "the picture reader stops at it";
        default:
            return nullptr;
    }
}

std::string where(int line, int column) {
    char text[64];
    std::snprintf(text, sizeof text, "line %d, column %d: ", line, column);
    return text;
}

std::string describe(char32_t character) {
    char text[64];
    std::string shown;
    if (character >= 0x20 && character != 0x7F) {
        appendUtf8(shown, character);
        shown = " '" + shown + "'";
    }
    std::snprintf(text, sizeof text, "U+%04X%s", static_cast<unsigned>(character), shown.c_str());
    return text;
}

}  // namespace

PictureResult makePicture(std::string_view source) {
    PictureResult result;
    std::vector<uint8_t> bytes(ART_BYTES, ' ');
    int line = 0;
    size_t lineStart = 0;
    while (lineStart < source.size()) {
        size_t lineEnd = source.find('\n', lineStart);
        const bool lastLine = lineEnd == std::string_view::npos;
        if (lastLine) {
            lineEnd = source.size();
        }
        std::string_view text = source.substr(lineStart, lineEnd - lineStart);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        ++line;
        lineStart = lastLine ? source.size() : lineEnd + 1;
        if (line > ART_ROWS) {
            if (!text.empty()) {
                result.problems.push_back("line " + std::to_string(line) +
                                          ": the picture has only 36 rows");
            }
            continue;
        }
        int column = 0;
        for (size_t offset = 0; offset < text.size();) {
            char32_t character = 0;
            const bool valid = nextUtf8(text, offset, character);
            ++column;
            if (column == ART_COLUMNS + 1) {
                result.problems.push_back("line " + std::to_string(line) +
                                          ": longer than the picture's 100 columns");
            }
            if (!valid) {
                result.problems.push_back(where(line, column) + "not UTF-8");
                continue;
            }
            if (character < 0x20 || character == 0x7F) {
                result.problems.push_back(where(line, column) + "control character " +
                                          describe(character) + "; draw with visible characters");
                continue;
            }
            if (character == 0xA0) {
                result.problems.push_back(where(line, column) +
                                          "no-break space (byte 255); use a plain blank");
                continue;
            }
            const int code = cp437FromUnicode(character);
            if (code < 0) {
                result.problems.push_back(where(line, column) + describe(character) +
                                          " has no code page 437 glyph");
                continue;
            }
            if (const char* meaning = controlMeaning(code)) {
                result.problems.push_back(where(line, column) + describe(character) +
                                          " would be byte " + std::to_string(code) + ": " +
                                          meaning);
                continue;
            }
            if (column <= ART_COLUMNS) {
                bytes[static_cast<size_t>((line - 1) * ART_COLUMNS + column - 1)] =
                    static_cast<uint8_t>(code);
            }
        }
    }
    if (result.problems.empty()) {
        result.bytes = std::move(bytes);
    }
    return result;
}

std::string pictureSource(const std::vector<uint8_t>& bytes) {
    std::string source;
    for (int row = 0; row < ART_ROWS; ++row) {
        std::string line;
        for (int col = 0; col < ART_COLUMNS; ++col) {
            const size_t at = static_cast<size_t>(row * ART_COLUMNS + col);
            const uint8_t code = at < bytes.size() ? bytes[at] : ' ';
            appendUtf8(line, code == 0 ? U' ' : CP437_UNICODE[code]);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        source += line + '\n';
    }
    return source;
}

}  // namespace glyphcave::tools
