// Opening a link or a map file: the questions on a black page, the atomic keep, the game.
#include "play/opened_link.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <vector>

#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "levels/map_link.h"
#include "platform/platform.h"
#include "play/replay_watch.h"
#include "records/replay_file.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/file_writes.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

OpenRequest openRequest;

namespace {

constexpr std::string_view MAP_ENDING = MAP_EXTENSION;
constexpr std::string_view REPLAY_ENDING = ".replay";
// How far "keep both" looks for a free name: NAME-2 .. NAME-99.
constexpr int LAST_OTHER_NUMBER = 99;

constexpr const char* NOT_A_MAP_NAME_TEXT =
    "A MAP FILE'S NAME MAY HOLD ONLY LETTERS, DIGITS, - AND _ BEFORE .map";
constexpr const char* NOT_A_MAP_TEXT = "THE FILE IS NOT A MAP FILE OF 93440 BYTES";
constexpr const char* NO_FILE_TEXT = "THERE IS NO SUCH MAP FILE";
constexpr const char* UNREADABLE_TEXT = "THE FILE CANNOT BE READ";
constexpr const char* NO_FREE_NAME_TEXT = "THERE IS NO FREE NAME TO KEEP BOTH MAPS UNDER";
constexpr const char* NOT_KEPT_TEXT = "THE MAP CANNOT BE KEPT IN maps/";

constexpr const char* NO_REPLAY_FILE_TEXT = "THERE IS NO SUCH REPLAY FILE";
constexpr const char* UNREADABLE_REPLAY_TEXT = "THE REPLAY CANNOT BE READ";
constexpr const char* OTHER_RULES_TEXT = "THE REPLAY WAS MADE WITH OTHER RULES THAN THIS GAME'S";
constexpr const char* STRANGE_MAP_PATH_TEXT = "THE REPLAY NAMES NO MAP THIS GAME KEEPS";

// What a link or a file brings: a map to keep, a replay to watch, or both.
struct OpenedMap {
    bool hasMap;
    std::string name;
    std::vector<uint8_t> bytes;
    bool hasReplay;
    Replay replay;
    std::string refusal;
};

void tellOnBlack(const std::string& text) {
    std::fprintf(stderr, "glyphcave: nothing opened: %s\n", text.c_str());
    setPages(1, 0);
    setColor(WHITE, BLACK);
    clearScreen();
    printText(text, END_NONE);
    presentPage();
    waitForKeyStroke(secondsNow() + LINK_REFUSAL_SECONDS, ALL_KEYS_LET_GO);
}

bool endsWithMapEnding(std::string_view target) {
    return target.size() > MAP_ENDING.size() && target.ends_with(MAP_ENDING);
}

OpenedMap mapOfFile(const std::string& path) {
    OpenedMap opened{};
    std::string name = fileNameOf(path);
    name.resize(name.size() - MAP_ENDING.size());
    if (!isPortableMapName(name)) {
        opened.refusal = NOT_A_MAP_NAME_TEXT;
        return opened;
    }
    MapFileRead file = readMapFile(path, false);
    if (file.missing) {
        opened.refusal = NO_FILE_TEXT;
    } else if (!file.read) {
        opened.refusal = std::string(UNREADABLE_TEXT) + ": " + file.reason;
    } else if (file.length != MAP_FILE_BYTES) {
        opened.refusal = NOT_A_MAP_TEXT;
    } else {
        opened.hasMap = true;
        opened.name = name;
        opened.bytes = std::move(file.bytes);
    }
    return opened;
}

// A replay's map path is one map selection loads; only such a file is read for it.
bool isKeptMapPath(const std::string& path) {
    if (path == DEFAULT_MAP_PATH) {
        return true;
    }
    const std::string_view folder = MAP_FOLDER;
    return path.starts_with(folder) && endsWithMapEnding(path) &&
           isPortableMapName(std::string_view(path).substr(
               folder.size(), path.size() - folder.size() - MAP_ENDING.size()));
}

// Takes the replay in, with the map it needs: the one that came with it, or the one its path
// names in the player's folder. A refusal when it cannot be watched here.
void takeReplay(const std::vector<uint8_t>& bytes, OpenedMap& opened) {
    std::string error;
    if (!readReplay(bytes, opened.replay, error)) {
        opened.refusal = std::string(UNREADABLE_REPLAY_TEXT) + ": " + error;
        return;
    }
    const Replay& replay = opened.replay;
    if (replay.rulesVersion != RULES_VERSION) {
        opened.refusal = OTHER_RULES_TEXT;
        return;
    }
    if (!opened.hasMap) {
        if (!isKeptMapPath(replay.mapPath)) {
            opened.refusal = STRANGE_MAP_PATH_TEXT;
            return;
        }
        FileRead map = readFileStart(replay.mapPath, MAP_FILE_BYTES, false);
        if (!map.read) {
            opened.refusal = "THE REPLAY'S MAP " + replay.mapPath + " IS NOT HERE";
            return;
        }
        opened.bytes = std::move(map.bytes);
    }
    if (mapDigest(opened.bytes) != replay.mapSha256) {
        opened.refusal = "THE REPLAY WAS PLAYED ON ANOTHER MAP THAN " +
                         (opened.hasMap ? mapPathOf(opened.name) : replay.mapPath);
        return;
    }
    opened.hasReplay = true;
}

OpenedMap runOfFile(const std::string& path) {
    OpenedMap opened{};
    FileRead file = readFileStart(path, REPLAY_FILE_LIMIT + 1, false);
    if (file.missing) {
        opened.refusal = NO_REPLAY_FILE_TEXT;
    } else if (!file.read) {
        opened.refusal = std::string(UNREADABLE_REPLAY_TEXT) + ": " + file.reason;
    } else {
        takeReplay(file.bytes, opened);
    }
    return opened;
}

OpenedMap mapOfLink(const std::string& link) {
    LinkContents contents = readLink(link);
    OpenedMap opened{};
    if (!contents.refusal.empty()) {
        opened.refusal = contents.refusal;
        return opened;
    }
    if (contents.hasMap) {
        opened.hasMap = true;
        opened.name = contents.mapName;
        opened.bytes = std::move(contents.mapBytes);
    }
    if (contents.hasReplay) {
        takeReplay(contents.replayBytes, opened);
    }
    return opened;
}

enum class Holding : uint8_t { NOTHING, SAME_MAP, OTHER };

Holding whatIsAt(const std::string& path, const std::vector<uint8_t>& bytes) {
    FileRead file = readFileStart(path, MAP_FILE_BYTES + 1, false);
    if (file.missing) {
        return Holding::NOTHING;
    }
    return file.read && file.bytes == bytes ? Holding::SAME_MAP : Holding::OTHER;
}

// R, K or C typed (in either case; Esc is C); other keys are passed over.
char answerOf(const std::string& name, const std::string& otherName) {
    setPages(1, 0);
    setColor(WHITE, BLACK);
    clearScreen();
    printText("A DIFFERENT MAP IS ALREADY CALLED " + name, END_LINE);
    printText("R REPLACES IT, K KEEPS BOTH (THIS ONE AS " + otherName + "), C CANCELS", END_NONE);
    presentPage();
    return askForLetter("rkc", "R:replace it|K:keep both|C:cancel", 'c');
}

// The first NAME-N free for the map, or holding it already; "" when there is none.
std::string otherNameFor(const std::string& name, const std::vector<uint8_t>& bytes) {
    for (int number = 2; number <= LAST_OTHER_NUMBER; ++number) {
        // Appended: GCC 12 takes "-" + a string for an overlapping copy.
        std::string suffix = "-";
        suffix += std::to_string(number);
        const std::string other =
            name.substr(0, std::min(name.size(), MAP_NAME_LIMIT - suffix.size())) + suffix;
        if (whatIsAt(mapPathOf(other), bytes) != Holding::OTHER) {
            return other;
        }
    }
    return "";
}

// The path the map is kept at, asking first when its name holds another map; "" when it is
// not kept.
std::string keepMap(const OpenedMap& opened) {
    std::string path = mapPathOf(opened.name);
    Holding holding = whatIsAt(path, opened.bytes);
    if (holding == Holding::OTHER) {
        const std::string other = otherNameFor(opened.name, opened.bytes);
        const char answer = answerOf(opened.name, other.empty() ? "NO FREE NAME" : other);
        if (answer == 'c') {
            return "";
        }
        if (answer == 'k') {
            if (other.empty()) {
                tellOnBlack(NO_FREE_NAME_TEXT);
                return "";
            }
            path = mapPathOf(other);
            holding = whatIsAt(path, opened.bytes);
        }
    }
    if (holding == Holding::SAME_MAP) {
        return path;
    }
    makeFolder(MAP_FOLDER);
    const WriteResult written =
        writeFileAtomically(path, std::string(opened.bytes.begin(), opened.bytes.end()));
    if (!written) {
        tellOnBlack(std::string(NOT_KEPT_TEXT) + ": " + written.reason);
        return "";
    }
    return path;
}

}  // namespace

bool takeProgramArguments(int argc, const char* const* argv) {
    if (argc <= 1) {
        return true;
    }
    if (argc == 3 && std::string_view(argv[1]) == OPEN_OPTION && argv[2][0] != '\0') {
        openRequest.target = argv[2];
        return true;
    }
    return false;
}

MapToPlay openTarget(const std::string& target) {
    const bool isLink = target.find('#') != std::string::npos;
    const OpenedMap opened = !isLink && endsWithMapEnding(target)         ? mapOfFile(target)
                             : !isLink && target.ends_with(REPLAY_ENDING) ? runOfFile(target)
                                                                          : mapOfLink(target);
    if (!opened.refusal.empty()) {
        tellOnBlack(opened.refusal);
        return {false, ""};
    }
    const std::string path = opened.hasMap ? keepMap(opened) : "";
    if (opened.hasMap && path.empty()) {
        return {false, ""};
    }
    if (opened.hasReplay) {
        watchReplay(opened.replay, opened.bytes);
        return {false, ""};
    }
    return {true, path};
}

}  // namespace glyphcave
