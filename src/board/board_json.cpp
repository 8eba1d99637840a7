// The JSON the board answers with.
#include "board/board_json.h"

#include <cstdio>

#include "platform/code_page_437.h"

namespace glyphcave {

std::string jsonString(std::string_view cp437) {
    std::string json = "\"";
    for (unsigned char byte : cp437) {
        char32_t character = CP437_UNICODE[byte];
        if (character == '"' || character == '\\') {
            json += '\\';
            json += static_cast<char>(character);
        } else if (character < 0x20 || character == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(character));
            json += escaped;
        } else {
            appendUtf8(json, character);
        }
    }
    return json + "\"";
}

std::string errorJson(std::string_view words) {
    return "{\"error\": " + jsonString(words) + "}";
}

std::string entryFields(const BoardEntry& entry) {
    return "\"name\": " + jsonString(entry.name) + ", \"level\": " + std::to_string(entry.level) +
           ", \"score\": " + std::to_string(entry.score) +
           ", \"finished\": " + (entry.finished ? "true" : "false");
}

}  // namespace glyphcave
