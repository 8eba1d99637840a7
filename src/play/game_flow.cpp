// The menu, the maps it plays, the games and their ends, in the order the player meets them.
#include "play/game_flow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "levels/map_selection.h"
#include "platform/platform.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "play/opened_link.h"
#include "play/part_recording.h"
#include "play/replay_watch.h"
#include "records/field_reader.h"
#include "records/replay_keeping.h"
#include "records/saved_game.h"
#include "records/score_board.h"
#include "records/world_board.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/line_editor.h"
#include "shell/pictures.h"
#include "shell/start_up.h"
#include "shell/text_screen.h"
#include "shell/title_menu.h"

namespace glyphcave {

namespace {

constexpr int NAME_PROMPT_COLUMN = 40;

// The title's keys that watch a replay: the last game's, a board entry's, the one opened last.
struct WatchKey {
    uint8_t scanCode;
    const char* path;
    int entry;  // the board entry whose replay it is, or -1 for `path`
};
constexpr WatchKey WATCH_KEYS[] = {{KEY_W, LAST_REPLAY_PATH, -1},
                                   {KEY_1, "", 0},
                                   {KEY_2, "", 1},
                                   {KEY_3, "", 2},
                                   {KEY_O, OPENED_REPLAY_PATH, -1}};

// Keys act on release, so holding one gives a single step.
void waitForRelease(int scanCode) {
    while (isKeyDown(scanCode)) {
        pauseIfIdle();
    }
}

void showNoEditor() {
    setColor(WHITE, BLACK);
    clearScreen();
    printText(NO_EDITOR_TEXT, END_NONE);
    presentPage();
    const double until = secondsNow() + NO_EDITOR_SECONDS;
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

// Y or N typed, in either case; the other keys typed are passed over.
bool answeredYes() {
    return askForLetter("yn", "Y|N", 0) == 'y';
}

enum class SavedGameChoice : uint8_t { NEW_GAME, CONTINUE, NEITHER };

// Makes the map at `path` the one being played and offers its saved game in row `row` of the
// visible page, on a black page first when `onBlack`; the saved game taken up is in `game`, and
// its file, the map's save name `taken`, is gone.
SavedGameChoice chooseSavedGame(const std::string& path, int row, bool onBlack, SavedGame& game,
                                int& taken) {
    choosePlayedMap(path);
    taken = offeredSaveNumber(path);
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

void playChosenGame(SavedGameChoice choice, const SavedGame& game, int taken) {
    if (choice == SavedGameChoice::CONTINUE) {
        takeUpSavedReplay(game.mapPath, taken);
        playGameFrom(game.level, game.score, game.whips);
    } else {
        playGame();
    }
}

}  // namespace

void startProgram() {
    prepareProgram();
    runMenu();
}

void runMenu() {
    clearScreen();
    loadArt(TITLE_PICTURE_PATH);
    readScoreBoard();
    readSavedGames();
    int selection = MENU_PLAY;
    showMenu(selection);
    // A link or map file the game was started with is opened from the title screen, and the
    // menu comes back as after LOAD MAP.
    if (openRequested()) {
        readSavedGames();
        selection = MENU_LOAD;
        showMenu(selection);
    }
    // A replay the game was started to watch (--watch FILE), then the menu as it was.
    if (watchRequested()) {
        showMenu(selection);
    }
    while (true) {
        for (const WatchKey& watch : WATCH_KEYS) {
            if (isKeyDown(watch.scanCode)) {
                waitForRelease(watch.scanCode);
                watchReplayFile(watch.entry < 0 ? watch.path : boardReplayPath(watch.entry));
                showMenu(selection);
            }
        }
        if (isKeyDown(KEY_SPACE)) {
            waitForRelease(KEY_SPACE);
            selection = (selection + 1) % MENU_ITEMS;
            showMenu(selection);
        }
        if (isKeyDown(KEY_B)) {
            waitForRelease(KEY_B);
            if (showWorldBoardOfLastMap()) {
                showMenu(selection);
            }
        }
        if (isKeyDown(KEY_ENTER)) {
            waitForRelease(KEY_ENTER);
            switch (selection) {
                case MENU_PLAY:
                    playDefaultMap();
                    readSavedGames();
                    selection = MENU_PLAY;
                    showMenu(selection);
                    break;
                case MENU_LOAD:
                    loadNamedMap();
                    readSavedGames();
                    selection = MENU_LOAD;
                    showMenu(selection);
                    break;
                case MENU_EDIT:
                    // Its exit status tells the menu nothing, and nothing is redrawn; an editor
                    // that cannot start at all is said so, as a missing map is.
                    if (runAndWait(MAP_EDITOR_PATH) < 0) {
                        showNoEditor();
                        showMenu(selection);
                    }
                    break;
                default:
                    std::exit(0);
            }
        }
        pauseIfIdle();
    }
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
    const MapToPlay map = openTarget(target);
    if (map.play) {
        playMapAt(map.path);
    }
}

void playDefaultMap() {
    if (!isRegularFile(DEFAULT_MAP_PATH)) {
        showNoSuchMapOnBlack();
        return;
    }
    if (!mapReads(DEFAULT_MAP_PATH)) {
        showNoSuchMapOnBlack(MAP_UNREADABLE_TEXT);
        return;
    }
    SavedGame game{};
    int taken = 0;
    SavedGameChoice choice = chooseSavedGame(DEFAULT_MAP_PATH, 1, true, game, taken);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    std::string reason;
    if (!loadMap(DEFAULT_MAP_PATH, &reason)) {
        tellUnreadable(DEFAULT_MAP_PATH, reason);
        showNoSuchMapOnBlack(MAP_UNREADABLE_TEXT);
        return;
    }
    playChosenGame(choice, game, taken);
}

void playMapAt(const std::string& path) {
    setColor(WHITE, BLACK);
    setPages(1, 0);
    if (!isRegularFile(path)) {
        showNoSuchMapOnBlack();
        return;
    }
    if (!mapReads(path)) {
        showNoSuchMapOnBlack(MAP_UNREADABLE_TEXT);
        return;
    }
    SavedGame game{};
    int taken = 0;
    SavedGameChoice choice = chooseSavedGame(path, 1, true, game, taken);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    clearScreen();
    if (!loadNamedMapFile(path)) {
        showNoSuchMapOnBlack(MAP_UNREADABLE_TEXT);
        return;
    }
    playChosenGame(choice, game, taken);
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
    if (path.empty() || !isRegularFile(path)) {
        showNoSuchMapBelowTheName();
        return;
    }
    if (!mapReads(path)) {
        showNoSuchMapBelowTheName(MAP_UNREADABLE_TEXT);
        return;
    }
    SavedGame game{};
    int taken = 0;
    SavedGameChoice choice = chooseSavedGame(path, 2, false, game, taken);
    if (choice == SavedGameChoice::NEITHER) {
        return;
    }
    if (!loadNamedMapFile(path)) {
        showNoSuchMapBelowTheName(MAP_UNREADABLE_TEXT);
        return;
    }
    playChosenGame(choice, game, taken);
}

namespace {

// Set while playGameFrom plays: a program that ends through exit meanwhile (Xlib ends it so when
// the display is lost) saves the game as a close request does.
bool gameInPlay = false;

// The end of a game closed in play: saved for the next start, with the replay that goes on
// from it; false when it could not be saved (stderr says so).
bool keepClosedGame() {
    if (!saveGame()) {
        std::fprintf(stderr, "glyphcave: the game on %s could not be saved in %s\n",
                     arrival.mapPath.c_str(), savedGamePath(arrival.mapPath).c_str());
        return false;
    }
    keepSavedReplay();
    return true;
}

void keepGameAtExit() {
    if (gameInPlay) {
        gameInPlay = false;
        playEnd = PlayEnd::CLOSED;
        endRecordedPart();
        keepClosedGame();
    }
}

}  // namespace

void playGame() {
    playGameFrom(1, 0, START_WHIPS);
}

void playGameFrom(uint8_t level, int32_t score, uint8_t whips) {
    static bool keptAtExit = false;
    if (!keptAtExit) {
        keptAtExit = true;
        std::atexit(keepGameAtExit);
    }
    holdCloseRequests();
    beginRecordedPart(level, score, whips);
    setUpGameOn(level, score, whips);
    askFor(Asking::PLAY);
    {
        // Cleared however the loop is left: a test's clock that runs out throws through it.
        struct InPlay {
            InPlay() { gameInPlay = true; }
            ~InPlay() { gameInPlay = false; }
        } inPlay;
        runPlayLoop();
    }
    endRecordedPart();
    askFor(Asking::KEYS);
    if (playEnd == PlayEnd::CLOSED) {
        keepClosedGame();
    } else if (playEnd != PlayEnd::OVER) {
        keepSavedReplay();  // the continued game's replay goes on from it
    }
    // A close request that came meanwhile ends the program here.
    releaseCloseRequests();
    if (playEnd == PlayEnd::OVER) {
        finishGame();
    }
}

void finishGame() {
    clearScreen();
    loadArt(gameFinished() ? WON_PICTURE_PATH : DIED_PICTURE_PATH);
    setPages(0, 0);
    clearScreen();
    // Keys pressed during play must not turn up in the name.
    while (!readKey().empty()) {
    }
    setColor(RED);
    locate(1, NAME_PROMPT_COLUMN);
    printText("PLEASE ENTER YOUR NAME?", END_LINE);
    locate(2, NAME_PROMPT_COLUMN);
    // Closing the window at the prompt enters the name typed so far, and the program ends once
    // the board is written.
    holdCloseRequests();
    std::string name = storedName(typedName(readLine(">")));
    keepEndedReplay(name);
    if (closeRequested()) {
        // The window is going: the result is written and the program ends, nothing more drawn.
        recordResult(gameState.score, name, gameState.level, gameFinished());
        releaseCloseRequests();
    }
    while (isKeyDown(KEY_ENTER)) {
        pauseIfIdle();
    }
    setColor(WHITE);
    drawArt();
    double shownUntil = secondsNow() + END_PICTURE_SECONDS;
    setPages(1, 0);
    clearScreen();
    // Recording the result hands the replay to the board beside it and closes it.
    const bool replayed = gameRecording.ended;
    recordResult(gameState.score, name, gameState.level, gameFinished());
    releaseCloseRequests();
    loadArt(TITLE_PICTURE_PATH);
    if (replayed) {
        offerEndedGame();
    }
    // The board is written before the wait, so closing the window now loses nothing. A key
    // that cuts the picture short must not move the menu's highlight or choose an item.
    waitForKeyStroke(shownUntil, ALL_KEYS_LET_GO);
}

}  // namespace glyphcave
