// The score board reader on any file, and on boards spelled in the ways the reader allows:
// the file and its bytes read alike, the fields come out as spelled, and a board written reads
// back as it was (a quote read in a name then an apostrophe), in exactly the file's format.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "records/field_reader.h"
#include "records/score_board.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

bool sameEntry(const ScoreEntry& a, const ScoreEntry& b) {
    return a.score == b.score && a.name == b.name && a.finished == b.finished && a.level == b.level;
}

bool sameBoard(const ScoreEntry (&a)[SCORE_ENTRIES], const ScoreEntry (&b)[SCORE_ENTRIES]) {
    for (int i = 0; i < SCORE_ENTRIES; ++i) {
        if (!sameEntry(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

void copyBoard(ScoreEntry (&to)[SCORE_ENTRIES]) {
    for (int i = 0; i < SCORE_ENTRIES; ++i) {
        to[i] = scoreBoard.entries[i];
    }
}

std::string blanks(FuzzInput& input) {
    return std::string(takeBelow(input, 4) / 3, ' ');
}

// A number as one of its spellings: decimal, with a plus sign, in quotes, with a fraction that
// rounds away, or in base 16, 8 or 2.
std::string spellNumber(int64_t value, uint8_t how) {
    uint64_t bits = static_cast<uint64_t>(value) & 0xFFFFFFFFu;
    auto inBase = [](uint64_t v, int base) {
        std::string digits;
        do {
            digits.insert(digits.begin(), "0123456789ABCDEF"[v % base]);
            v /= base;
        } while (v > 0);
        return digits;
    };
    switch (how % 7) {
        case 1:
            return value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
        case 2:
            return "\"" + std::to_string(value) + "\"";
        case 3:
            return std::to_string(value) + ".25";
        case 4:
            return (how & 8 ? "&h" : "&H") + inBase(bits, 16);
        case 5:
            return "&O" + inBase(bits, 8);
        case 6:
            // A number field keeps 22 characters: longer binary numbers are spelled in decimal.
            if (inBase(bits, 2).size() + 2 <= NUMBER_FIELD_LIMIT) {
                return "&b" + inBase(bits, 2);
            }
            return std::to_string(value);
        default:
            return std::to_string(value);
    }
}

// A board file from the input, three entries in varied spellings, and what reading it gives.
std::vector<uint8_t> spelledBoard(FuzzInput& input, ScoreEntry (&expected)[SCORE_ENTRIES]) {
    std::string file;
    for (ScoreEntry& entry : expected) {
        uint32_t score = 0;
        for (int i = 0; i < 4; ++i) {
            score = score << 8 | takeByte(input);
        }
        entry.score = static_cast<int32_t>(score);
        uint8_t style = takeByte(input);
        size_t length = takeBelow(input, 24);
        if (style & 0x80) {
            length = TEXT_FIELD_LIMIT - 8 + takeBelow(input, 64);  // past the field's limit
        }
        bool quoted = (style & 1) == 0;
        std::string name;
        for (size_t i = 0; i < length; ++i) {
            uint8_t byte = takeByte(input);
            bool breaksField = byte == '"' || byte == 13 || byte == 10 || byte == 26 ||
                               (!quoted && (byte == ' ' || byte == '\t' || byte == ','));
            name += static_cast<char>(breaksField ? 'x' : byte);
        }
        if (!quoted && name.empty()) {
            name = "x";
        }
        entry.name = name.substr(0, TEXT_FIELD_LIMIT);  // the rest of the field is dropped
        int finished = takeByte(input);
        int level = takeByte(input) | (style & 0x40 ? 0x100 : 0);
        entry.finished = static_cast<uint8_t>(finished);
        entry.level = static_cast<uint8_t>(level);

        file += blanks(input) + spellNumber(entry.score, takeByte(input)) + blanks(input) + ",";
        file += blanks(input) + (quoted ? "\"" + name + "\"" : name) + blanks(input);
        // After a closing quote the next field may follow directly.
        file += quoted && (style & 2) ? "" : ",";
        file += blanks(input) + std::to_string(finished) + blanks(input) + ",";
        file += blanks(input) + spellNumber(level, takeByte(input) % 2 ? 0 : 1) + blanks(input);
        const char* lineEnds[] = {"\r\n", "\n", ",", "\r"};
        file += lineEnds[style >> 2 & 3];
    }
    file += takeBytes(input, takeByte(input));  // nothing after the third entry is read
    return std::vector<uint8_t>(file.begin(), file.end());
}

std::string formatted(const ScoreEntry& entry) {
    return std::to_string(entry.score) + ",\"" + storedName(entry.name) + "\"," +
           (entry.finished ? "1" : "0") + "," + std::to_string(entry.level) + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchWorkFolder();
    resetScoreBoardForTest();
    FuzzInput input = fuzzInput(data, size);
    bool spelled = takeByte(input) % 2 == 1;
    ScoreEntry expected[SCORE_ENTRIES];
    std::vector<uint8_t> raw;
    if (spelled) {
        raw = spelledBoard(input, expected);
    } else {
        std::string rest = takeBytes(input, size);
        raw.assign(rest.begin(), rest.end());
    }

    writeScratchFile(SCORE_BOARD_PATH, raw.data(), raw.size());
    readScoreBoard();
    ScoreEntry fromFile[SCORE_ENTRIES];
    copyBoard(fromFile);
    readScoreBoardBytes(raw);
    check(sameBoard(fromFile, scoreBoard.entries), "the file reads as its bytes do",
          "readScoreBoard");
    if (spelled) {
        check(sameBoard(expected, scoreBoard.entries), "every field reads as it was spelled",
              "readScoreBoard");
    }
    std::string board;
    for (ScoreEntry& entry : scoreBoard.entries) {
        check(entry.name.size() <= TEXT_FIELD_LIMIT, "a name keeps at most 4096 characters",
              "readScoreBoard");
        check(entry.name.find_first_of("\r\n\x1a") == std::string::npos, "a name holds no line end",
              "readScoreBoard");
        board += formatted(entry);
        entry.finished = entry.finished != 0;
    }

    writeScoreBoard();
    check(readWholeScratch(SCORE_BOARD_PATH) == board, "the board is written in the file's format",
          "writeScoreBoard");
    ScoreEntry written[SCORE_ENTRIES];
    copyBoard(written);
    for (ScoreEntry& entry : written) {
        entry.name = storedName(entry.name);  // a quote read is written as an apostrophe
    }
    resetScoreBoardForTest();
    readScoreBoard();
    check(sameBoard(written, scoreBoard.entries), "a written board reads back as it was",
          "readScoreBoard");
    return 0;
}
