// Map selection: the default map, or a named one typed on the visible page.
#include "levels/map_selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "levels/level_store.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "records/field_reader.h"
#include "records/replay_keeping.h"
#include "records/saved_game.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/line_editor.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr int START_LEVEL = 1;
constexpr int MAP_LIST_FIRST_ROW = 5;
// Room after a listed name for how many levels the map plays: "  (90 levels)".
constexpr size_t MAP_LEVELS_ROOM = 13;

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
        }
    }
    return listed;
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

// Whether the map file at `path` reads whole; a map that fails while it is read is no map to
// play, or to offer a saved game of.
bool mapReads(const std::string& path) {
    const MapFileRead map = readMapFile(path, false);
    if (!map.read && !map.missing) {
        tellUnreadable(path, map.reason);
    }
    return map.read;
}

void showNoSuchMapOnBlack() {
    setColor(WHITE, BLACK);
    clearScreen();
    printText(NO_SUCH_MAP_TEXT, END_NONE);
    presentPage();
    holdMessage();
}

void showNoSuchMapBelowTheName() {
    setPages(0, 0);
    locate(2, 1);
    printText(NO_SUCH_MAP_TEXT, END_NONE);
    holdMessage();
    setPages(1, 0);
}

// A line in row `row` of the visible page, drawn there at once.
void showLine(int row, const std::string& text) {
    setPages(0, 0);
    locate(row, 1);
    printText(text, END_NONE);
    setPages(1, 0);
}

// Keeps a report on screen a while, or until a key is struck.
void holdReport() {
    waitForKeyStroke(secondsNow() + SAVED_GAME_REPORT_SECONDS, ALL_KEYS_LET_GO);
}

bool anyKeyHeld() {
    isKeyDown(0);  // takes in the events waiting
    return std::any_of(std::begin(keyboard.held), std::end(keyboard.held),
                       [](bool held) { return held; });
}

// Y or N typed, in either case; the other keys typed are passed over.
bool answeredYes() {
    while (!readKey().empty()) {
    }
    askFor(Asking::LETTERS, "Y|N");
    while (true) {
        std::string typed = readKey();
        if (typed == "y" || typed == "Y" || typed == "n" || typed == "N") {
            // The game starts once every key is let go, so none of them acts there.
            while (anyKeyHeld()) {
                pauseIfIdle();
            }
            askFor(Asking::KEYS);
            return typed == "y" || typed == "Y";
        }
        if (typed.empty()) {
            pauseIfIdle();
        }
    }
}

enum class SavedGameChoice : uint8_t { NEW_GAME, CONTINUE, NEITHER };

// Makes the map at `path` the one being played and offers its saved game in row `row` of the
// visible page, on a black page first when `onBlack`; the saved game taken up is in `game`, and
// its file is gone.
SavedGameChoice chooseSavedGame(const std::string& path, int row, bool onBlack, SavedGame& game) {
    choosePlayedMap(path);
    SavedGameFound found = findSavedGame(path, arrival.mapChecksum, game);
    if (found != SavedGameFound::NONE && onBlack) {
        setColor(WHITE, BLACK);
        clearScreen();
        presentPage();
    }
    switch (found) {
        case SavedGameFound::NONE:
            return SavedGameChoice::NEW_GAME;
        case SavedGameFound::MAP_CHANGED:
            showLine(row, MAP_CHANGED_TEXT);
            holdReport();
            return SavedGameChoice::NEW_GAME;
        case SavedGameFound::BROKEN:
            showLine(row, SAVED_GAME_BROKEN_TEXT);
            holdReport();
            return SavedGameChoice::NEW_GAME;
        case SavedGameFound::READY:
            break;
    }
    showLine(row, "CONTINUE YOUR GAME ON LEVEL " + std::to_string(game.level) + " WITH " +
                      std::to_string(game.score) + " POINTS? (Y/N)");
    if (!answeredYes()) {
        return SavedGameChoice::NEW_GAME;
    }
    // Taken up once: a game whose file stays could be taken up again.
    if (!removeSavedGame(path)) {
        showLine(row + 1, SAVED_GAME_STUCK_TEXT);
        holdReport();
        return SavedGameChoice::NEITHER;
    }
    return SavedGameChoice::CONTINUE;
}

void playChosenGame(SavedGameChoice choice, const SavedGame& game) {
    if (choice == SavedGameChoice::CONTINUE) {
        takeUpSavedReplay(game.mapPath);
        playGameFrom(game.level, game.score, game.whips);
    } else {
        playGame();
    }
}

}  // namespace

void playDefaultMap() {
    if (!isRegularFile(DEFAULT_MAP_PATH) || !mapReads(DEFAULT_MAP_PATH)) {
        showNoSuchMapOnBlack();
        return;
    }
    SavedGame game{};
    SavedGameChoice choice = chooseSavedGame(DEFAULT_MAP_PATH, 1, true, game);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    std::string reason;
    if (!loadMap(DEFAULT_MAP_PATH, &reason)) {
        tellUnreadable(DEFAULT_MAP_PATH, reason);
        showNoSuchMapOnBlack();
        return;
    }
    playChosenGame(choice, game);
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

void playMapAt(const std::string& path) {
    setColor(WHITE, BLACK);
    setPages(1, 0);
    if (!isRegularFile(path) || !mapReads(path)) {
        showNoSuchMapOnBlack();
        return;
    }
    SavedGame game{};
    SavedGameChoice choice = chooseSavedGame(path, 1, true, game);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    clearScreen();
    if (!loadNamedMapFile(path)) {
        showNoSuchMapOnBlack();
        return;
    }
    playChosenGame(choice, game);
}

void loadNamedMap() {
    setColor(WHITE, BLACK);
    setPages(0, 0);
    clearScreen();
    // The Enter that chose LOAD MAP is still queued and would end the entry at once.
    while (!readKey().empty()) {
    }
    const std::string listed = listMapNames();
    locate(1, 1);
    std::string name = typedName(readLine("LOAD FILE NAME?", listed.c_str()));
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
    if (path.empty() || !isRegularFile(path) || !mapReads(path)) {
        showNoSuchMapBelowTheName();
        return;
    }
    SavedGame game{};
    SavedGameChoice choice = chooseSavedGame(path, 2, false, game);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    if (!loadNamedMapFile(path)) {
        showNoSuchMapBelowTheName();
        return;
    }
    playChosenGame(choice, game);
}

}  // namespace glyphcave
