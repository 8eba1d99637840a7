// The reader of the world board's answers on any bytes: it never reads outside them, and what
// it reads holds only what a field can (a rank among the runs held, a level of the game's, at most
// the entries asked for); a board written by the board's own writer reads back as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_json.h"
#include "fuzz_support.h"
#include "play/game_state.h"
#include "records/board_answer.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

constexpr int64_t WHOLE_NUMBER_LIMIT = int64_t{1} << 53;

// The first byte says how many entries are kept; the rest is the answer, so the seeds stay JSON
// after one letter.
void readAnyAnswer(std::string_view json, size_t most) {
    RunAnswer answer;
    if (readRunAnswer(json, answer)) {
        check(answer.rank == 0 || (answer.rank >= 1 && answer.rank <= answer.total &&
                                   answer.total <= WHOLE_NUMBER_LIMIT),
              "a rank is one of the runs the board holds", "readRunAnswer");
        check(answer.error.size() <= json.size(), "a refusal's words come from the answer",
              "readRunAnswer");
    }
    std::vector<WorldEntry> entries;
    if (readWorldEntries(json, entries, most)) {
        check(entries.size() <= most, "no more entries than asked for", "readWorldEntries");
        for (const WorldEntry& entry : entries) {
            check(entry.level >= 1 && entry.level <= FINAL_LEVEL, "a level is one of the game's",
                  "readWorldEntries");
            check(entry.name.size() <= json.size(), "a name's glyphs come from the answer",
                  "readWorldEntries");
        }
    }
}

// Entries made of the input, written as the board writes them: read back, they are the same,
// name for name and glyph for glyph.
void readBackTheBoardsOwn(FuzzInput& input) {
    std::vector<BoardEntry> written;
    std::string json = "{\"map\": \"" + std::string(64, 'a') + "\", \"entries\": [";
    const int count = takeBelow(input, 12);
    for (int k = 0; k < count; ++k) {
        BoardEntry entry;
        // A name as the game's name entry gives it: glyphs 32..255, no double quote.
        for (char glyph : takeBytes(input, takeBelow(input, 40))) {
            const auto byte = static_cast<uint8_t>(glyph);
            entry.name += byte == '"' ? '\'' : static_cast<char>(byte < 32 ? byte + 64 : byte);
        }
        entry.level = 1 + takeBelow(input, FINAL_LEVEL);
        const uint32_t bits = uint32_t{takeByte(input)} << 24 | uint32_t{takeByte(input)} << 16 |
                              uint32_t{takeByte(input)} << 8 | takeByte(input);
        entry.score = static_cast<int32_t>(bits);
        entry.finished = takeByte(input) & 1;
        json += (k == 0 ? "{" : ", {") + entryFields(entry) + "}";
        written.push_back(entry);
    }
    json += "]}";
    std::vector<WorldEntry> read;
    check(readWorldEntries(json, read, written.size()), "the board's own board is read",
          "readWorldEntries");
    check(read.size() == written.size(), "every entry the board wrote is read", "readWorldEntries");
    for (size_t k = 0; k < read.size() && k < written.size(); ++k) {
        check(read[k].name == written[k].name && read[k].level == written[k].level &&
                  read[k].score == written[k].score && read[k].finished == written[k].finished,
              "an entry reads back as the board wrote it", "readWorldEntries");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = fuzzInput(data, size);
    const size_t most = takeByte(input) % 12;
    // The answer in a buffer of its own size, so that a read past its end is seen.
    const std::vector<char> answer(data + input.at, data + size);
    readAnyAnswer(std::string_view(answer.data(), answer.size()), most);
    readBackTheBoardsOwn(input);
    return 0;
}
