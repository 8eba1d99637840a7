// Opening a link or a map file: the questions on a black page, the atomic keep, the game.
#include "levels/opened_link.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <vector>

#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "levels/map_link.h"
#include "levels/map_selection.h"
#include "platform/platform.h"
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
// How far "keep both" looks for a free name: NAME-2 .. NAME-99.
constexpr int LAST_OTHER_NUMBER = 99;

constexpr const char* NOT_A_MAP_NAME_TEXT =
    "A MAP FILE'S NAME MAY HOLD ONLY LETTERS, DIGITS, - AND _ BEFORE .map";
constexpr const char* NOT_A_MAP_TEXT = "THE FILE IS NOT A MAP FILE OF 93440 BYTES";
constexpr const char* NO_FILE_TEXT = "THERE IS NO SUCH MAP FILE";
constexpr const char* UNREADABLE_TEXT = "THE FILE CANNOT BE READ";
constexpr const char* NO_FREE_NAME_TEXT = "THERE IS NO FREE NAME TO KEEP BOTH MAPS UNDER";
constexpr const char* NOT_KEPT_TEXT = "THE MAP CANNOT BE KEPT IN maps/";

// A map to keep, from a link or a file.
struct OpenedMap {
    std::string name;
    std::vector<uint8_t> bytes;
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
    if (!isLinkedMapName(name)) {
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
        opened.name = name;
        opened.bytes = std::move(file.bytes);
    }
    return opened;
}

OpenedMap mapOfLink(const std::string& link) {
    LinkContents contents = readLink(link);
    OpenedMap opened{};
    if (!contents.refusal.empty()) {
        opened.refusal = contents.refusal;
    } else if (!contents.hasMap) {
        opened.refusal = "THIS GAME CANNOT PLAY A REPLAY FROM A LINK";
    } else {
        opened.name = contents.mapName;
        opened.bytes = std::move(contents.mapBytes);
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

bool anyKeyHeld() {
    isKeyDown(0);  // takes in the events waiting
    return std::any_of(std::begin(keyboard.held), std::end(keyboard.held),
                       [](bool held) { return held; });
}

// R, K or C typed (in either case; Esc is C); other keys are passed over.
char answerOf(const std::string& name, const std::string& otherName) {
    setPages(1, 0);
    setColor(WHITE, BLACK);
    clearScreen();
    printText("A DIFFERENT MAP IS ALREADY CALLED " + name, END_LINE);
    printText("R REPLACES IT, K KEEPS BOTH (THIS ONE AS " + otherName + "), C CANCELS", END_NONE);
    presentPage();
    askFor(Asking::LETTERS, "R:replace it|K:keep both|C:cancel");
    while (!readKey().empty()) {
    }
    while (true) {
        const std::string typed = readKey();
        if (typed.size() == 1) {
            const char answer = typed[0] == ESCAPE_BYTE ? 'c' : static_cast<char>(typed[0] | 32);
            if (answer == 'r' || answer == 'k' || answer == 'c') {
                // The game starts once every key is let go, so none of them acts there.
                while (anyKeyHeld()) {
                    pauseIfIdle();
                }
                askFor(Asking::KEYS);
                return answer;
            }
        }
        if (typed.empty()) {
            pauseIfIdle();
        }
    }
}

// The first NAME-N free for the map, or holding it already; "" when there is none.
std::string otherNameFor(const std::string& name, const std::vector<uint8_t>& bytes) {
    for (int number = 2; number <= LAST_OTHER_NUMBER; ++number) {
        const std::string suffix = "-" + std::to_string(number);
        const std::string other =
            name.substr(0, std::min(name.size(), LINKED_NAME_LIMIT - suffix.size())) + suffix;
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
    makeFolder("maps");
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

bool openRequested() {
    if (openRequest.target.empty()) {
        return false;
    }
    const std::string target = std::move(openRequest.target);
    openRequest.target.clear();
    openLinkOrFile(target);
    return true;
}

void openLinkOrFile(const std::string& target) {
    const bool isFile = target.find('#') == std::string::npos && endsWithMapEnding(target);
    const OpenedMap opened = isFile ? mapOfFile(target) : mapOfLink(target);
    if (!opened.refusal.empty()) {
        tellOnBlack(opened.refusal);
        return;
    }
    const std::string path = keepMap(opened);
    if (!path.empty()) {
        playMapAt(path);
    }
}

}  // namespace glyphcave
