// Map selection: the default map, or a named one typed on the visible page.
#include "levels/map_selection.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "levels/level_store.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "records/field_reader.h"
#include "records/saved_game.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr int START_LEVEL = 1;
constexpr int MAP_LIST_FIRST_ROW = 5;
constexpr std::string_view MAP_ENDING = MAP_EXTENSION;

// Whether "maps/" + name + ".map" climbs above the maps folder at some point: counted over the
// folders of the name, each ".." one up. A leading "/" adds an empty folder name, which stays
// in place; the last component is never "..", since the ending follows it.
bool escapesMapFolder(std::string_view name) {
    int depth = 0;
    size_t start = 0;
    for (size_t slash = name.find('/'); slash != std::string_view::npos;
         slash = name.find('/', start)) {
        std::string_view folder = name.substr(start, slash - start);
        if (folder == "..") {
            if (--depth < 0) {
                return true;
            }
        } else if (!folder.empty() && folder != ".") {
            ++depth;
        }
        start = slash + 1;
    }
    return false;
}

bool endsWithMapEnding(std::string_view name) {
    return name.size() > MAP_ENDING.size() &&
           name.substr(name.size() - MAP_ENDING.size()) == MAP_ENDING;
}

// What can be typed: the maps in the folder, one a row from MAP_LIST_FIRST_ROW down, as many as
// the grid holds. Names no one could type (control bytes) are left out.
void listMapNames() {
    int row = MAP_LIST_FIRST_ROW;
    for (const std::string& file : regularFileNames(MAP_FOLDER)) {
        if (row > SCREEN_ROWS) {
            break;
        }
        std::string_view name = file;
        bool typeable = std::none_of(name.begin(), name.end(), [](char c) {
            return static_cast<uint8_t>(c) < 32 || c == 127;
        });
        if (!endsWithMapEnding(name) || !typeable) {
            continue;
        }
        name.remove_suffix(MAP_ENDING.size());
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
    while (true) {
        std::string typed = readKey();
        if (typed == "y" || typed == "Y" || typed == "n" || typed == "N") {
            // The game starts once every key is let go, so none of them acts there.
            while (anyKeyHeld()) {
                pauseIfIdle();
            }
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
        playGameFrom(game.level, game.score, game.whips);
    } else {
        playGame();
    }
}

}  // namespace

std::string namedMapPath(const std::string& typed) {
    std::string_view name = typed;
    if (endsWithMapEnding(name)) {
        name.remove_suffix(MAP_ENDING.size());
    }
    if (name.empty() || escapesMapFolder(name)) {
        return "";
    }
    return MAP_FOLDER + std::string(name) + MAP_EXTENSION;
}

void playDefaultMap() {
    if (!isRegularFile(DEFAULT_MAP_PATH)) {
        setColor(WHITE, BLACK);
        clearScreen();
        printText(NO_SUCH_MAP_TEXT, END_NONE);
        presentPage();
        holdMessage();
        return;
    }
    SavedGame game{};
    SavedGameChoice choice = chooseSavedGame(DEFAULT_MAP_PATH, 1, true, game);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    loadMap(DEFAULT_MAP_PATH);
    playChosenGame(choice, game);
}

void loadNamedMapFile(const std::string& path) {
    printText("made ite here", END_LINE);
    presentPage();
    loadMap(path);
    int col = playerColOn(START_LEVEL);
    int row = playerRowOn(START_LEVEL);
    printUnsigned(static_cast<uint8_t>(col), END_ZONE);
    printUnsigned(static_cast<uint8_t>(row), END_LINE);
    presentPage();
    // A start outside the level reads as glyph 0; nothing beyond the level is touched.
    printGlyph(tileAt(row, col, START_LEVEL), END_LINE);
    presentPage();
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
    // A typing mistake must not leave an empty map behind or record a game never played.
    if (path.empty() || !isRegularFile(path)) {
        setPages(0, 0);
        locate(2, 1);
        printText(NO_SUCH_MAP_TEXT, END_NONE);
        holdMessage();
        setPages(1, 0);
        return;
    }
    SavedGame game{};
    SavedGameChoice choice = chooseSavedGame(path, 2, false, game);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    loadNamedMapFile(path);
    playChosenGame(choice, game);
}

}  // namespace glyphcave
