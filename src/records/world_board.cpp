// Taking part in a world board: the address, the question after a game, sending, and the board
// of a map on the screen.
#include "records/world_board.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "platform/platform.h"
#include "records/replay_keeping.h"
#include "records/saved_game.h"
#include "records/sha256.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// How long the board's answer stays after a game, unless a key ends it.
constexpr double ANSWER_SECONDS = 3.0;
constexpr size_t SETTING_LIMIT = 4096;
constexpr size_t SENT_RUNS_LIMIT = 1 << 20;
constexpr int BOARD_NAME_WIDTH = 40;

bool startsWith(const std::string& text, const char* start) {
    return text.rfind(start, 0) == 0;
}

// A line on the visible page at once, in place of what the row held: cut short of the last
// column, where the cursor would wrap and the last row would scroll.
void showLine(int row, const std::string& text) {
    setPages(0, 0);
    locate(row, 1);
    std::string line = text.substr(0, SCREEN_COLUMNS - 1);
    printText(line + std::string(SCREEN_COLUMNS - 1 - line.size(), ' '), END_NONE);
    setPages(1, 0);
}

std::string upper(std::string text) {
    for (char& letter : text) {
        if (letter >= 'a' && letter <= 'z') {
            letter = static_cast<char>(letter - 'a' + 'A');
        }
    }
    return text;
}

std::string sentLine(const WorldEntry& entry) {
    return std::to_string(entry.score) + "," + std::to_string(entry.level) + "," +
           (entry.finished ? "1" : "0") + "," + entry.name + "\n";
}

void noteSentRun(const WorldEntry& entry) {
    std::vector<uint8_t> bytes;
    readFileStart(SENT_RUNS_PATH, SENT_RUNS_LIMIT, bytes);
    std::string text(bytes.begin(), bytes.end());
    const std::string line = sentLine(entry);
    if (text.find(line) != std::string::npos) {
        return;
    }
    makeFolder("replays");
    writeFileAtomically(SENT_RUNS_PATH, text + line);
}

SendResult postRun(const std::string& address, const std::string& replay) {
    BoardReply reply = askWorldBoard(address, "POST", "/api/runs", replay);
    RunAnswer answer;
    if (reply.status == 0 || !readRunAnswer(reply.body, answer)) {
        return {SendEnd::UNREACHED, 0, 0, ""};
    }
    if (reply.status == 200 || reply.status == 201) {
        return {SendEnd::KEPT, answer.rank, answer.total, ""};
    }
    // Too many at once, or a board in trouble: worth another try later.
    if (reply.status == 429 || reply.status >= 500) {
        return {SendEnd::UNREACHED, 0, 0, answer.error};
    }
    return {SendEnd::REFUSED, 0, 0, answer.error.empty() ? "NO REASON GIVEN" : answer.error};
}

// Y or N typed, in either case, or Esc for N; the other keys typed are passed over.
bool answeredYes() {
    return askForLetter("yn", "Y|N", 'n') == 'y';
}

}  // namespace

std::string worldBoardAddress() {
    std::string address = pageBoardAddress();
    if (address.empty()) {
        std::vector<uint8_t> bytes;
        readFileStart(WORLD_BOARD_SETTING_PATH, SETTING_LIMIT, bytes);
        address.assign(bytes.begin(), bytes.end());
        address = address.substr(0, address.find_first_of("\r\n"));
    }
    const size_t first = address.find_first_not_of(" \t");
    const size_t last = address.find_last_not_of(" \t");
    address = first == std::string::npos ? "" : address.substr(first, last - first + 1);
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    if (!startsWith(address, "http://") && !startsWith(address, "https://")) {
        return "";
    }
    for (unsigned char byte : address) {
        if (byte <= ' ' || byte >= 127) {
            return "";
        }
    }
    return address;
}

SendResult sendRunToBoard(const std::string& address, const std::string& replay,
                          const std::string& mapBytes, const WorldEntry& entry) {
    SendResult result = postRun(address, replay);
    if (result.end == SendEnd::REFUSED && !mapBytes.empty()) {
        // The board answers 404 for a map it lacks; any other refusal stands as it is.
        BoardReply map = askWorldBoard(address, "POST", "/api/maps", mapBytes);
        if (map.status == 201) {
            result = postRun(address, replay);
        }
    }
    if (result.end == SendEnd::KEPT) {
        noteSentRun(entry);
    }
    return result;
}

std::string sendResultLine(const SendResult& result) {
    std::string line;
    switch (result.end) {
        case SendEnd::KEPT:
            line = "RANK " + std::to_string(result.rank) + " OF " + std::to_string(result.total) +
                   " ON THE WORLD BOARD";
            break;
        case SendEnd::REFUSED:
            line = "THE WORLD BOARD REFUSED IT: " + upper(result.words);
            break;
        case SendEnd::UNREACHED:
            line = "THE WORLD BOARD COULD NOT BE REACHED; THE GAME IS KEPT TO SEND LATER";
            break;
    }
    return line.substr(0, SCREEN_COLUMNS - 1);
}

std::vector<std::string> unsentRunPaths() {
    std::vector<std::pair<long, std::string>> numbered;
    for (const std::string& name : regularFileNames(UNSENT_RUNS_FOLDER)) {
        char* end = nullptr;
        long number = std::strtol(name.c_str(), &end, 10);
        if (end != name.c_str() && std::string(end) == ".replay") {
            numbered.emplace_back(number, std::string(UNSENT_RUNS_FOLDER) + "/" + name);
        }
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> paths;
    for (const auto& [number, path] : numbered) {
        paths.push_back(path);
    }
    return paths;
}

bool keepUnsentRun(const std::string& replay) {
    makeFolder("replays");
    makeFolder(UNSENT_RUNS_FOLDER);
    std::vector<std::string> kept = unsentRunPaths();
    long next = 1;
    if (!kept.empty()) {
        next = std::strtol(kept.back().c_str() + std::string(UNSENT_RUNS_FOLDER).size() + 1,
                           nullptr, 10) +
               1;
    }
    return writeFileAtomically(
               std::string(UNSENT_RUNS_FOLDER) + "/" + std::to_string(next) + ".replay", replay)
        .written;
}

bool askToSendRun(int row) {
    setColor(RED);
    showLine(row, SEND_QUESTION);
    return answeredYes();
}

void offerRunToWorldBoard(int row, const std::string& replay, const std::string& mapBytes,
                          const WorldEntry& entry) {
    const std::string address = worldBoardAddress();
    if (address.empty() || !askToSendRun(row)) {
        return;
    }
    setColor(RED);
    showLine(row, SENDING_TEXT);
    int tried = 0;
    for (const std::string& path : unsentRunPaths()) {
        if (tried++ >= UNSENT_TRIED) {
            break;
        }
        std::vector<uint8_t> bytes;
        if (!readFileStart(path, SENT_RUNS_LIMIT, bytes)) {
            continue;
        }
        // Their maps the board holds already, or they are refused for good; either way done.
        SendResult earlier =
            sendRunToBoard(address, std::string(bytes.begin(), bytes.end()), "", WorldEntry{});
        if (earlier.end == SendEnd::UNREACHED) {
            break;
        }
        std::remove(path.c_str());
    }
    SendResult result = sendRunToBoard(address, replay, mapBytes, entry);
    if (result.end == SendEnd::UNREACHED) {
        keepUnsentRun(replay);
    }
    showLine(row, sendResultLine(result));
    waitForKeyStroke(secondsNow() + ANSWER_SECONDS, ALL_KEYS_LET_GO);
}

std::vector<bool> ownEntries(const std::vector<WorldEntry>& entries) {
    std::vector<uint8_t> bytes;
    readFileStart(SENT_RUNS_PATH, SENT_RUNS_LIMIT, bytes);
    // Appended piece by piece: GCC 12 takes "\n" + a string for an overlapping copy.
    std::string sent = "\n";
    sent.append(bytes.begin(), bytes.end());
    std::vector<bool> own;
    for (const WorldEntry& entry : entries) {
        std::string line = "\n";
        line += sentLine(entry);
        own.push_back(sent.find(line) != std::string::npos);
    }
    return own;
}

void showWorldBoard(const std::string& address, const std::string& mapSha256,
                    const std::string& mapName) {
    setColor(WHITE, BLACK);
    clearScreen();
    setColor(BLUE);
    locate(2, 40);
    printText("_____WORLD BOARD_____", END_LINE);
    setColor(GREEN);
    locate(3, 40);
    printText(mapName.substr(0, 60), END_LINE);
    locate(5, 1);
    printText("ASKING THE WORLD BOARD...", END_NONE);
    presentPage();

    BoardReply reply = askWorldBoard(
        address, "GET", "/api/boards/" + mapSha256 + "?limit=" + std::to_string(WORLD_BOARD_SHOWN),
        "");
    std::vector<WorldEntry> entries;
    std::string said;
    if (reply.status == 200 && readWorldEntries(reply.body, entries, WORLD_BOARD_SHOWN)) {
        said = entries.empty() ? "NOBODY HAS SENT A GAME OF THIS MAP YET" : "";
    } else if (reply.status == 404) {
        said = "THE WORLD BOARD DOES NOT HOLD THIS MAP YET";
    } else {
        said = "THE WORLD BOARD COULD NOT BE REACHED";
    }
    locate(5, 1);
    printText(std::string(40, ' '), END_NONE);
    locate(5, 1);
    printText(said, END_NONE);
    const std::vector<bool> own = ownEntries(entries);
    for (size_t k = 0; k < entries.size(); ++k) {
        const WorldEntry& entry = entries[k];
        const int row = 6 + 2 * static_cast<int>(k);
        setColor(own[k] ? WHITE : BLUE);
        locate(row, 20);
        std::string rank = std::to_string(k + 1) + ".";
        printText(std::string(4 - std::min<size_t>(rank.size(), 4), ' ') + rank, END_NONE);
        printText(own[k] ? " \x10 " : "   ", END_NONE);
        printText(entry.name.substr(0, BOARD_NAME_WIDTH), END_NONE);
        locate(row, 68);
        if (entry.finished) {
            printText("Finished", END_NONE);
        } else {
            printText("died on level ", END_NONE);
            printUnsigned(static_cast<uint8_t>(entry.level), END_NONE);
        }
        locate(row, 88);
        printText("Score:", END_NONE);
        printSigned(entry.score, END_NONE);
    }
    setColor(GREEN);
    locate(36, 40);
    printText("PRESS A KEY", END_NONE);
    presentPage();
    waitForKeyStroke(std::numeric_limits<double>::infinity(), ALL_KEYS_LET_GO);
}

void offerEndedGame() {
    if (worldBoardAddress().empty()) {
        return;
    }
    const Replay& replay = gameRecording.replay;
    std::vector<uint8_t> map;
    readFileStart(replay.mapPath, MAP_FILE_BYTES, map);
    const std::vector<uint8_t> bytes = replayBytes(replay);
    offerRunToWorldBoard(SCREEN_ROWS, std::string(bytes.begin(), bytes.end()),
                         std::string(map.begin(), map.end()),
                         {replay.name, replay.endLevel, replay.endScore, replay.finished});
}

bool showWorldBoardOfLastMap() {
    const std::string address = worldBoardAddress();
    if (address.empty()) {
        return false;
    }
    const std::string path = arrival.mapPath.empty() ? DEFAULT_MAP_PATH : arrival.mapPath;
    std::vector<uint8_t> map;
    readFileStart(path, MAP_FILE_BYTES, map);
    showWorldBoard(address, sha256Hex(mapDigest(map)), path);
    return true;
}

}  // namespace glyphcave
