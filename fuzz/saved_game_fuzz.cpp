// The saved game reader on any file, and on games spelled from the input: a file read is never
// out of range and reads the same from disk as from its text, a game read and written again
// reads back the same, and every game within range written and read back is the same game.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "levels/map_folder.h"
#include "levels/map_selection.h"
#include "play/game_state.h"
#include "records/saved_game.h"
#include "shell/file_access.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

bool sameGame(const SavedGame& a, const SavedGame& b) {
    return a.mapPath == b.mapPath && a.mapChecksum == b.mapChecksum && a.level == b.level &&
           a.score == b.score && a.whips == b.whips;
}

void checkInRange(const SavedGame& game, const char* where) {
    check(game.level >= FIRST_LEVEL && game.level <= LAST_LEVEL, "a level read is one of 1..90",
          where);
    check(game.whips <= MAX_WHIPS, "whips read are 0..100", where);
    check(game.score >= 0, "a score read is not negative", where);
    check(!game.mapPath.empty(), "a map path read is not empty", where);
    for (char c : game.mapPath) {
        check(static_cast<uint8_t>(c) >= 32 && c != 127, "a map path read holds no control byte",
              where);
    }
}

// A game from the input with every figure within range, the map a path the game could play.
SavedGame gameFromInput(FuzzInput& input) {
    SavedGame game{};
    std::string name = takeBytes(input, takeBelow(input, 40));
    for (char& c : name) {
        if (static_cast<uint8_t>(c) < 32 || c == 127) {
            c = '_';
        }
    }
    game.mapPath = takeByte(input) % 4 == 0 ? DEFAULT_MAP_PATH : mapPathOf(name);
    for (int i = 0; i < 8; ++i) {
        game.mapChecksum = game.mapChecksum << 8 | takeByte(input);
    }
    game.level = static_cast<uint8_t>(FIRST_LEVEL + takeBelow(input, LAST_LEVEL));
    uint32_t score = 0;
    for (int i = 0; i < 4; ++i) {
        score = score << 8 | takeByte(input);
    }
    game.score = static_cast<int32_t>(score & 0x7fffffffu);
    game.whips = static_cast<uint8_t>(takeBelow(input, MAX_WHIPS + 1));
    return game;
}

// Saved through the game's own write into the map's file and found there again: the same game.
void checkSavedOnDisk(const SavedGame& game) {
    std::string path = savedGamePath(game.mapPath);
    if (path.empty() || path.size() > 200) {
        return;  // no file of its own, or a name longer than a folder takes
    }
    arrival = game;
    check(saveGame(), "a game within range can be saved", "saveGame");
    SavedGame found{};
    check(findSavedGame(game.mapPath, game.mapChecksum, found) == SavedGameFound::READY,
          "a game saved is found ready for its map", "findSavedGame");
    check(sameGame(found, game), "a game saved is found the same", "findSavedGame");
    check(removeSavedGame(game.mapPath), "a saved game can be removed", "removeSavedGame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchWorkFolder();
    FuzzInput input = fuzzInput(data, size);
    if (takeByte(input) % 2 == 1) {
        SavedGame game = gameFromInput(input);
        SavedGame read{};
        check(parseSavedGame(savedGameText(game), read), "a game written reads back",
              "parseSavedGame");
        check(sameGame(game, read), "a game written reads back the same", "parseSavedGame");
        checkSavedOnDisk(game);
        return 0;
    }

    std::string text = takeBytes(input, size);
    SavedGame read{};
    const SavedGame untouched = {"untouched", 7, 0, -1, 255};
    SavedGame refused = untouched;
    bool accepted = parseSavedGame(text, read);

    // As the default map's file on disk it reads as its text does, and stays there.
    makeFolder(SAVES_FOLDER);
    writeScratchFile("saves/default.sav", reinterpret_cast<const uint8_t*>(text.data()),
                     text.size());
    SavedGame found = untouched;
    SavedGameFound how = findSavedGame(DEFAULT_MAP_PATH, read.mapChecksum, found);
    if (accepted && read.mapPath == DEFAULT_MAP_PATH) {
        check(how == SavedGameFound::READY && sameGame(found, read),
              "a file read from disk is its text read", "findSavedGame");
    } else {
        check(how == SavedGameFound::BROKEN && sameGame(found, untouched),
              "a file that is no saved game of its map is broken", "findSavedGame");
    }
    check(readWholeScratch("saves/default.sav") == text, "a file found is left as it was",
          "findSavedGame");

    if (!accepted) {
        check(!parseSavedGame(text, refused) && sameGame(refused, untouched),
              "a file refused leaves the game as it was", "parseSavedGame");
        return 0;
    }
    checkInRange(read, "parseSavedGame");
    SavedGame again{};
    check(parseSavedGame(savedGameText(read), again) && sameGame(read, again),
          "a game read, written and read again is the same", "savedGameText");
    checkSavedOnDisk(read);
    return 0;
}
