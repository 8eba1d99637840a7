// The field reader on typed lines and on any text: the typed name follows its rules, a map name
// never leads outside maps/, the name reaches the score board file and reads back unchanged,
// and reading fields always moves on and stays within the text.
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "levels/map_selection.h"
#include "records/field_reader.h"
#include "records/score_board.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

// The typed-name rules kept apart from the reader: leading blanks dropped, then the text
// between double quotes, or everything up to the first comma; at most 4096 characters.
std::string expectedName(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) {
        return "";
    }
    std::string name;
    if (line[at] == '"') {
        size_t end = line.find_first_of("\"\r\n", at + 1);
        name = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    } else {
        size_t end = line.find_first_of(",\r\n", at);
        name = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return name.substr(0, TEXT_FIELD_LIMIT);
}

// A typed line holds bytes 32..255 only (the line editor turns a tab into blanks); blanks,
// commas, quotes, dots and slashes come often, so that names and paths take every shape.
std::string typedLine(FuzzInput& input) {
    static const char often[] = " ,\"./";
    std::string line;
    size_t length = takeByte(input) & 0x80 ? 4000 + takeByte(input) * 2 : takeBelow(input, 64);
    for (size_t i = 0; i < length && inputLeft(input); ++i) {
        uint8_t byte = takeByte(input);
        line += byte < 32 ? often[byte % 5] : static_cast<char>(byte);
    }
    return line;
}

void checkMapPath(const std::string& name) {
    const std::string ending = MAP_EXTENSION;
    bool hasEnding = name.size() > ending.size() &&
                     name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    std::string stem = hasEnding ? name.substr(0, name.size() - ending.size()) : name;
    std::string full = std::string(MAP_FOLDER) + stem + MAP_EXTENSION;
    const std::filesystem::path parts(full);
    auto part = parts.begin();
    bool climbsOut = false;
    int depth = 0;
    for (++part; part != parts.end(); ++part) {
        depth += *part == ".." ? -1 : (*part == "." || part->empty() ? 0 : 1);
        climbsOut = climbsOut || depth < 0;
    }
    std::string path = namedMapPath(name);
    if (path.empty()) {
        check(stem.empty() || climbsOut,
              "only an empty name or one leading out of maps/ is refused", "namedMapPath");
        return;
    }
    check(!climbsOut, "a map path never climbs out of maps/", "namedMapPath");
    check(path == full, "a map is maps/ NAME .map, NAME without a .map ending", "namedMapPath");
}

// Any text read as fields of any kind: each read moves on unless the text is used up, stays
// within it, and keeps a field within its limit.
void readAnyFields(FuzzInput& input) {
    std::string text = takeBytes(input, takeByte(input) * 16);
    FieldSource source = {text, 0};
    for (int read = 0; read < 64; ++read) {
        size_t before = source.position;
        uint8_t kind = takeByte(input) % 3;
        if (kind == 0) {
            numberValue(std::string_view(text).substr(before, 30));
            readNumberField(source);
        } else {
            check(readTextField(source, kind == 2).size() <= TEXT_FIELD_LIMIT,
                  "a text field keeps at most 4096 characters", "readTextField");
        }
        check(source.position <= text.size(), "a field ends within the text", "the field reader");
        check(source.position > before || before >= text.size(), "every field read moves on",
              "the field reader");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchWorkFolder();
    FuzzInput input = fuzzInput(data, size);
    std::string line = typedLine(input);
    std::string name = typedName(line);
    check(name == expectedName(line), "the typed name follows the typed-name rules", "typedName");
    checkMapPath(name);

    // The name as the end of a game keeps it: ranked, written, and read back at the next start.
    resetScoreBoardForTest();
    uint8_t level = takeByte(input);
    int32_t score = 1 + takeByte(input);
    rankResult(score, storedName(name), level);
    writeScoreBoard();
    resetScoreBoardForTest();
    readScoreBoard();
    const ScoreEntry& best = scoreBoard.entries[0];
    check(best.score == score && best.level == level && best.finished == (level == 91),
          "the result reads back from the file", "the score board");
    check(best.name == storedName(name), "the typed name reads back from the file unchanged",
          "the score board");

    readAnyFields(input);
    return 0;
}
