// saved_game.h -- a game left on the way, kept as a small text file per map in saves/
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphcave {

inline constexpr const char* SAVES_FOLDER = "saves";
inline constexpr const char* SAVED_GAME_EXTENSION = ".sav";
// The first line of every saved game file.
inline constexpr const char* SAVED_GAME_HEADING = "GLYPH CAVE SAVED GAME";
// The names a map's saved games may have: savedGamePath and the next ones, -2 to -9.
inline constexpr int SAVE_NAMES = 9;
// Bytes of a saved game file that are read; a longer one is no file the game wrote.
inline constexpr size_t SAVED_GAME_FILE_LIMIT = 1 << 14;

// A game at the start of one of its levels: the map it is played on, the level, and the score
// and whips the player had on arriving there.
struct SavedGame {
    std::string mapPath;   // as map selection loads it: "data/default.map" or "maps/NAME.map"
    uint64_t mapChecksum;  // mapChecksum of the map file's bytes when the game was played
    uint8_t level;         // FIRST_LEVEL..LAST_LEVEL
    int32_t score;         // 0 and up
    uint8_t whips;         // 0..MAX_WHIPS
};

// What saving now would keep. The map is set by map selection before each game
// (choosePlayedMap), the figures by the game loop on the set-up and on each exit taken
// (noteArrival). No map (tests, fuzzing) means the game cannot be saved.
extern SavedGame arrival;

// The maps that have a saved game, as readSavedGames found them, sorted by file name. Shown by
// the title screen.
struct SavedGameList {
    std::vector<SavedGame> games;
};
extern SavedGameList savedGames;

// How findSavedGame found the saved game of a map.
enum class SavedGameFound : uint8_t { NONE, READY, MAP_CHANGED, BROKEN };

// A 64-bit FNV-1a sum of the bytes.
uint64_t mapChecksum(const std::vector<uint8_t>& bytes);

// Makes the map file at `path` the one a save belongs to: its path and the checksum of its
// first MAP_FILE_BYTES bytes (what loadMap reads). An unreadable file sums as empty.
void choosePlayedMap(const std::string& path);
// Takes a game's level, score and whips on arriving at a level as those on arrival.
void noteArrival(uint8_t level, int32_t score, uint8_t whips);

// Where the saved game of the map at `mapPath` is kept: "saves/default.sav" for the default
// map, "saves/NAME.map.sav" for "maps/NAME.map" (with "/", "%" and control bytes of NAME as %XX),
// so no two maps share a file; "" for any other path.
std::string savedGamePath(const std::string& mapPath);
// The map's save name `number` (1..SAVE_NAMES): savedGamePath for 1, then the map's next save
// names, "-2" to "-9" before ".sav" ("saves/default-2.sav", "saves/NAME.map-2.sav"); "" for any
// other path or number. A save never replaces a better one: it takes the next name instead.
std::string savedGamePath(const std::string& mapPath, int number);
// The save name that is offered and taken up first: the first of the map's names that holds a
// regular file; 0 when none does.
int offeredSaveNumber(const std::string& mapPath);
// The save name a save of `game` takes: the first of its map's names that holds no game of this
// map (as its checksum stands) on a higher level, so a game saved on level 1 after N at the
// continue question keeps the level-37 game beside it; 0 when each of them holds a better one.
int saveNumberFor(const SavedGame& game);

// The file's text: the heading, then "map: ", "checksum: " (16 hex digits), "level: ",
// "score: " and "whips: " lines, each ended by LF.
std::string savedGameText(const SavedGame& game);
// Reads a file's text as savedGameText writes it (CR LF also ends a line). False, with `game`
// unchanged, for anything else: a missing or extra line, a map path that is empty or holds a
// control byte, a checksum not of 16 hex digits, a figure not of decimal digits alone, a level
// outside 1..90, whips above MAX_WHIPS, a score above the largest int32_t.
bool parseSavedGame(std::string_view text, SavedGame& game);

// Writes `arrival` to its file (saveNumberFor) through writeFileAtomically, making the folder
// saves/ first when it is missing. False when no map is chosen, its path has no saved game file,
// each of the map's save names holds a better game, or the write fails.
bool saveGame();
// Looks for the saved game of the map at `mapPath` whose file now sums to `checksum`, in the file
// offeredSaveNumber names: NONE when there is no file; READY with the game in `game`; MAP_CHANGED
// when the checksum differs (the game is in `game` all the same); BROKEN when the file cannot be
// read as a saved game of this map. Nothing is changed on disk.
SavedGameFound findSavedGame(const std::string& mapPath, uint64_t checksum, SavedGame& game);
// Deletes the map's saved game file that findSavedGame reads; true when it is gone afterwards.
bool removeSavedGame(const std::string& mapPath);
// Fills savedGames from the readable files of saves/; an unreadable one is left out.
void readSavedGames();

// Tests only: no map chosen, no figures, no saved games listed.
void resetSavedGameForTest();

}  // namespace glyphcave
