// board_json.h -- the JSON the board answers with
#pragma once

#include <string>
#include <string_view>

#include "board/board_store.h"

namespace glyphcave {

// A JSON string of code page 437 bytes: each byte the character its glyph shows, in UTF-8,
// quoted and escaped.
std::string jsonString(std::string_view cp437);
// {"error": "..."} with the words given (plain ASCII).
std::string errorJson(std::string_view words);
// "name": ..., "level": ..., "score": ..., "finished": ... (no braces), for boards and answers.
std::string entryFields(const BoardEntry& entry);

}  // namespace glyphcave
