// Map selection: the default map, or a named one typed on the visible page.
#include "levels/map_selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <vector>

#include "levels/level_store.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr int START_LEVEL = 1;
constexpr int MAP_LIST_FIRST_ROW = 5;
// Room after a listed name for how many levels the map plays: "  (90 levels)".
constexpr size_t MAP_LEVELS_ROOM = 13;
// After a map that cannot be read, in place of its levels.
constexpr std::string_view UNREADABLE_NOTE = "  (cannot be read)";

void holdMessage() {
    double until = secondsNow() + NO_SUCH_MAP_SECONDS;
    while (secondsNow() < until) {
        pauseIfIdle(until);
    }
}

}  // namespace

// What can be typed: the maps in the folder, one a row from MAP_LIST_FIRST_ROW down, as many as
// the grid holds. Names no one could type (control bytes) are left out. Gives the names listed,
// '|' between them, for a touch screen to offer.
std::string listMapNames() {
    std::string listed;
    int row = MAP_LIST_FIRST_ROW;
    for (const std::string& name : listedMapNames()) {
        if (row > SCREEN_ROWS) {
            break;
        }
        bool typeable = std::none_of(name.begin(), name.end(), [](char c) {
            return static_cast<uint8_t>(c) < 32 || c == 127;
        });
        if (!typeable) {
            continue;
        }
        const MapFileRead map = readMapFile(mapPathOf(name), false);
        locate(row++, 1);
        printText(name.substr(0, SCREEN_COLUMNS), END_NONE);
        if (name.find('|') == std::string::npos) {
            listed += (listed.empty() ? "" : "|") + name;
        }
        if (map.read && name.size() + MAP_LEVELS_ROOM <= SCREEN_COLUMNS) {
            const int levels = playedLevelCount(map.bytes.data(), map.bytes.size());
            printText("  (" + std::to_string(levels) + (levels == 1 ? " level)" : " levels)"),
                      END_NONE);
        } else if (!map.read && name.size() + UNREADABLE_NOTE.size() <= SCREEN_COLUMNS) {
            printText(UNREADABLE_NOTE, END_NONE);
        }
    }
    return listed;
}

// The player sees that the map cannot be read; why goes to the standard error stream.
void tellUnreadable(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "glyphcave: cannot read %s: %s\n", path.c_str(), reason.c_str());
}

// Whether the map file at `path` reads whole; a map that fails while it is read is no map to
// play, or to offer a saved game of.
bool mapReads(const std::string& path) {
    const MapFileRead map = readMapFile(path, false);
    if (!map.read && !map.missing) {
        tellUnreadable(path, map.reason);
    }
    return map.read;
}

void showNoSuchMapOnBlack(const char* text) {
    setColor(WHITE, BLACK);
    clearScreen();
    printText(text, END_NONE);
    presentPage();
    holdMessage();
}

void showNoSuchMapBelowTheName(const char* text) {
    setPages(0, 0);
    locate(2, 1);
    printText(text, END_NONE);
    holdMessage();
    setPages(1, 0);
}

bool loadNamedMapFile(const std::string& path) {
    printText("made ite here", END_LINE);
    presentPage();
    std::string reason;
    if (!loadMap(path, &reason)) {
        tellUnreadable(path, reason);
        return false;
    }
    int col = playerColOn(START_LEVEL);
    int row = playerRowOn(START_LEVEL);
    printUnsigned(static_cast<uint8_t>(col), END_ZONE);
    printUnsigned(static_cast<uint8_t>(row), END_LINE);
    presentPage();
    // A start outside the level reads as glyph 0; nothing beyond the level is touched.
    printGlyph(tileAt(row, col, START_LEVEL), END_LINE);
    presentPage();
    return true;
}

}  // namespace glyphcave
