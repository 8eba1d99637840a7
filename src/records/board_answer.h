// board_answer.h -- reading the world board's JSON answers: a run's rank, a map's board, a refusal
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphcave {

// One line of a world board, the name in code page 437 (a character without a glyph is '?').
struct WorldEntry {
    std::string name;
    int level;
    int32_t score;
    bool finished;
};

// What the board said of a run sent: its rank of `total`, or the board's words for a refusal.
struct RunAnswer {
    int64_t rank;
    int64_t total;
    std::string error;
};

// Numbers are whole ones, each within its field's range; any other answer is not read.
// Reads {"rank": R, "total": T, ...} (1 <= R <= T) or {"error": "..."}; false when the body is
// neither (a proxy's page, a cut answer).
bool readRunAnswer(std::string_view json, RunAnswer& answer);
// Reads {"map": ..., "entries": [{"name", "level", "score", "finished"}, ...]}, each level 1 to
// the last level (91, a finished game); false when the body is not such a board. At most `most`
// entries are kept.
bool readWorldEntries(std::string_view json, std::vector<WorldEntry>& entries, size_t most);

}  // namespace glyphcave
