// Map selection: the default map, or a named one typed on the visible page.
#include "levels/map_selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "levels/level_store.h"
#include "play/game_loop.h"
#include "records/field_reader.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr int START_LEVEL = 1;
constexpr int MAP_LIST_FIRST_ROW = 5;

// What can be typed: the maps in the folder, one a row from MAP_LIST_FIRST_ROW down, as many as
// the grid holds. Names no one could type (control bytes) are left out.
void listMapNames() {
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
        locate(row++, 1);
        printText(name.substr(0, SCREEN_COLUMNS), END_NONE);
    }
}

void holdMessage() {
    double until = secondsNow() + NO_SUCH_MAP_SECONDS;
    while (secondsNow() < until) {
        pauseIfIdle(until);
    }
}

// The player sees only NO SUCH MAP; why a map that is there could not be read goes to the
// standard error stream.
void tellUnreadable(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "glyphcave: cannot read %s: %s\n", path.c_str(), reason.c_str());
}

}  // namespace

void playDefaultMap() {
    std::string reason;
    if (!isRegularFile(DEFAULT_MAP_PATH) || !loadMap(DEFAULT_MAP_PATH, &reason)) {
        if (!reason.empty()) {
            tellUnreadable(DEFAULT_MAP_PATH, reason);
        }
        setColor(WHITE, BLACK);
        clearScreen();
        printText(NO_SUCH_MAP_TEXT, END_NONE);
        presentPage();
        holdMessage();
        return;
    }
    playGame();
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

void loadNamedMap() {
    setColor(WHITE, BLACK);
    setPages(0, 0);
    clearScreen();
    // The Enter that chose LOAD MAP is still queued and would end the entry at once.
    while (!readKey().empty()) {
    }
    listMapNames();
    locate(1, 1);
    std::string name = typedName(readLine("LOAD FILE NAME?"));
    std::string path = namedMapPath(name);
    setPages(1, 0);
    clearScreen();
    while (isKeyDown(KEY_ENTER)) {
        pauseIfIdle();
    }
    if (name.empty()) {
        return;
    }
    // A typing mistake must not leave an empty map behind or record a game never played, and a
    // map that cannot be read is not played as an empty cave.
    if (path.empty() || !isRegularFile(path) || !loadNamedMapFile(path)) {
        setPages(0, 0);
        locate(2, 1);
        printText(NO_SUCH_MAP_TEXT, END_NONE);
        holdMessage();
        setPages(1, 0);
        return;
    }
    playGame();
}

}  // namespace glyphcave
