// Saved games: what a save keeps, its text file, and finding it again for a map.
#include "records/saved_game.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "records/game_figures.h"
#include "shell/file_access.h"
#include "shell/file_writes.h"

namespace glyphcave {

SavedGame arrival;
SavedGameList savedGames;

namespace {

constexpr std::string_view MAP_LINE = "map: ";
constexpr std::string_view CHECKSUM_LINE = "checksum: ";
constexpr std::string_view LEVEL_LINE = "level: ";
constexpr std::string_view SCORE_LINE = "score: ";
constexpr std::string_view WHIPS_LINE = "whips: ";
constexpr int CHECKSUM_DIGITS = 16;
constexpr const char* HEX_DIGITS = "0123456789abcdef";

bool isControlByte(char c) {
    return static_cast<uint8_t>(c) < 32 || c == 127;
}

// The next line of `text` from `at` on, without its LF or CR LF; false when none is left.
bool nextLine(std::string_view text, size_t& at, std::string_view& line) {
    if (at >= text.size()) {
        return false;
    }
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    at = end + 1;
    return true;
}

// The rest of the line after `label`, or false when the line does not start with it.
bool valueAfter(std::string_view line, std::string_view label, std::string_view& value) {
    if (line.substr(0, label.size()) != label) {
        return false;
    }
    value = line.substr(label.size());
    return true;
}

// Decimal digits alone, at most `most`.
bool readFigure(std::string_view digits, int64_t most, int64_t& value) {
    if (digits.empty() || digits.size() > 10) {
        return false;
    }
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value <= most;
}

bool readChecksum(std::string_view digits, uint64_t& value) {
    if (digits.size() != CHECKSUM_DIGITS) {
        return false;
    }
    value = 0;
    for (char c : digits) {
        std::string_view hex = HEX_DIGITS;
        size_t digit = hex.find(c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c);
        if (digit == std::string_view::npos) {
            return false;
        }
        value = value << 4 | digit;
    }
    return true;
}

std::string checksumText(uint64_t sum) {
    std::string digits(CHECKSUM_DIGITS, '0');
    for (int i = CHECKSUM_DIGITS - 1; i >= 0; --i) {
        digits[static_cast<size_t>(i)] = HEX_DIGITS[sum & 15];
        sum >>= 4;
    }
    return digits;
}

// The part of a file name that stands for a map name: every byte kept but the ones a file name
// cannot hold or that would make two names meet.
std::string fileNamePart(std::string_view name) {
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '%' || isControlByte(c)) {
            part += '%';
            part += "0123456789ABCDEF"[static_cast<uint8_t>(c) >> 4];
            part += "0123456789ABCDEF"[static_cast<uint8_t>(c) & 15];
        } else {
            part += c;
        }
    }
    return part;
}

// The file's text when it is a regular file within the limit; `present` tells a missing file
// from one that cannot be read.
bool readSavedFile(const std::string& path, std::string& text, bool& present) {
    std::vector<uint8_t> bytes;
    // Anything by that name counts as there: a folder or a link that leads nowhere (a loop) is a
    // saved game that cannot be read, and is reported as one.
    struct stat entry;
    present = lstat(path.c_str(), &entry) == 0;
    if (!readFileStart(path, SAVED_GAME_FILE_LIMIT + 1, bytes)) {
        return false;
    }
    present = true;
    if (bytes.size() > SAVED_GAME_FILE_LIMIT) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

uint64_t mapChecksum(const std::vector<uint8_t>& bytes) {
    uint64_t sum = 0xcbf29ce484222325u;
    for (uint8_t byte : bytes) {
        sum = (sum ^ byte) * 0x100000001b3u;
    }
    return sum;
}

void choosePlayedMap(const std::string& path) {
    arrival.mapPath = path;
    arrival.mapChecksum = mapChecksum(readMapFile(path, false).bytes);
}

void noteArrival(uint8_t level, int32_t score, uint8_t whips) {
    arrival.level = level;
    arrival.score = score;
    arrival.whips = whips;
}

std::string savedGamePath(const std::string& mapPath) {
    return savedGamePath(mapPath, 1);
}

std::string savedGamePath(const std::string& mapPath, int number) {
    if (number < 1 || number > SAVE_NAMES) {
        return "";
    }
    // Appended piece by piece: GCC 12 takes "-" + a string for an overlapping copy.
    std::string saveEnding;
    if (number > 1) {
        saveEnding += '-';
        saveEnding += std::to_string(number);
    }
    saveEnding += SAVED_GAME_EXTENSION;
    std::string folder = std::string(SAVES_FOLDER) + "/";
    if (mapPath == DEFAULT_MAP_PATH) {
        return folder + "default" + saveEnding;
    }
    std::string name = mapNameOf(mapPath);
    if (name.empty()) {
        return "";
    }
    // The name keeps its ".map", which the default map's file lacks.
    return folder + shortenedName(fileNamePart(name + MAP_EXTENSION), saveEnding);
}

int offeredSaveNumber(const std::string& mapPath) {
    for (int number = 1; number <= SAVE_NAMES; ++number) {
        const std::string path = savedGamePath(mapPath, number);
        if (path.empty()) {
            return 0;
        }
        if (isRegularFile(path)) {
            return number;
        }
    }
    return 0;
}

int saveNumberFor(const SavedGame& game) {
    for (int number = 1; number <= SAVE_NAMES; ++number) {
        const std::string path = savedGamePath(game.mapPath, number);
        if (path.empty()) {
            return 0;
        }
        std::string text;
        bool present = false;
        SavedGame kept;
        const bool better = readSavedFile(path, text, present) && parseSavedGame(text, kept) &&
                            kept.mapPath == game.mapPath && kept.mapChecksum == game.mapChecksum &&
                            kept.level > game.level;
        if (!better) {
            return number;
        }
    }
    return 0;
}

std::string savedGameText(const SavedGame& game) {
    std::string text = std::string(SAVED_GAME_HEADING) + "\n";
    text += std::string(MAP_LINE) + game.mapPath + "\n";
    text += std::string(CHECKSUM_LINE) + checksumText(game.mapChecksum) + "\n";
    text += std::string(LEVEL_LINE) + std::to_string(game.level) + "\n";
    text += std::string(SCORE_LINE) + std::to_string(game.score) + "\n";
    text += std::string(WHIPS_LINE) + std::to_string(game.whips) + "\n";
    return text;
}

bool parseSavedGame(std::string_view text, SavedGame& game) {
    size_t at = 0;
    std::string_view line;
    std::string_view value;
    SavedGame read{};
    int64_t level = 0;
    int64_t score = 0;
    int64_t whips = 0;
    bool ok = nextLine(text, at, line) && line == SAVED_GAME_HEADING;
    ok = ok && nextLine(text, at, line) && valueAfter(line, MAP_LINE, value) && !value.empty() &&
         std::none_of(value.begin(), value.end(), isControlByte);
    read.mapPath = ok ? std::string(value) : "";
    ok = ok && nextLine(text, at, line) && valueAfter(line, CHECKSUM_LINE, value) &&
         readChecksum(value, read.mapChecksum);
    ok = ok && nextLine(text, at, line) && valueAfter(line, LEVEL_LINE, value) &&
         readFigure(value, LAST_LEVEL, level) && level >= FIRST_LEVEL;
    ok = ok && nextLine(text, at, line) && valueAfter(line, SCORE_LINE, value) &&
         readFigure(value, INT32_MAX, score);
    ok = ok && nextLine(text, at, line) && valueAfter(line, WHIPS_LINE, value) &&
         readFigure(value, MAX_WHIPS, whips);
    // Nothing may follow but the last line's end.
    if (!ok || at < text.size()) {
        return false;
    }
    read.level = static_cast<uint8_t>(level);
    read.score = static_cast<int32_t>(score);
    read.whips = static_cast<uint8_t>(whips);
    game = read;
    return true;
}

bool saveGame() {
    SavedGame check;
    std::string text = savedGameText(arrival);
    // Figures out of range (a game state set by hand) would write a file that never reads back.
    if (savedGamePath(arrival.mapPath).empty() || !parseSavedGame(text, check)) {
        return false;
    }
    std::string path = savedGamePath(arrival.mapPath, saveNumberFor(arrival));
    if (path.empty()) {
        return false;
    }
    makeFolder(SAVES_FOLDER);
    return writeFileAtomically(path, text).written;
}

SavedGameFound findSavedGame(const std::string& mapPath, uint64_t checksum, SavedGame& game) {
    std::string path = savedGamePath(mapPath, std::max(offeredSaveNumber(mapPath), 1));
    std::string text;
    bool present = false;
    if (path.empty()) {
        return SavedGameFound::NONE;
    }
    if (!readSavedFile(path, text, present)) {
        return present ? SavedGameFound::BROKEN : SavedGameFound::NONE;
    }
    SavedGame read;
    if (!parseSavedGame(text, read) || read.mapPath != mapPath) {
        return SavedGameFound::BROKEN;
    }
    game = read;
    return read.mapChecksum == checksum ? SavedGameFound::READY : SavedGameFound::MAP_CHANGED;
}

bool removeSavedGame(const std::string& mapPath) {
    std::string path = savedGamePath(mapPath, std::max(offeredSaveNumber(mapPath), 1));
    return !path.empty() && (std::remove(path.c_str()) == 0 || errno == ENOENT);
}

void readSavedGames() {
    savedGames.games.clear();
    std::string folder = std::string(SAVES_FOLDER) + "/";
    std::string_view ending = SAVED_GAME_EXTENSION;
    for (const std::string& name : regularFileNames(SAVES_FOLDER)) {
        if (name.size() <= ending.size() || name.substr(name.size() - ending.size()) != ending) {
            continue;
        }
        std::string text;
        bool present = false;
        SavedGame game{};
        // Only a file where the game would look for its map's save counts.
        if (readSavedFile(folder + name, text, present) && parseSavedGame(text, game)) {
            for (int number = 1; number <= SAVE_NAMES; ++number) {
                if (savedGamePath(game.mapPath, number) == folder + name) {
                    savedGames.games.push_back(game);
                    break;
                }
            }
        }
    }
}

void resetSavedGameForTest() {
    arrival = SavedGame{};
    savedGames.games.clear();
}

}  // namespace glyphcave
