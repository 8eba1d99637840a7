// world_board.h -- taking part in a world board: its address, sending a game that ended with a
// yes, the games kept to send later, and the board of a map shown in the game's glyphs
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/board_answer.h"

namespace glyphcave {

// The player's setting on the desktop: the board's address on the file's first line.
inline constexpr const char* WORLD_BOARD_SETTING_PATH = "data/board.txt";
// Games the board could not be sent, each as its replay, sent before the next game sent.
inline constexpr const char* UNSENT_RUNS_FOLDER = "replays/unsent";
// The runs this player had kept on a board, one "score,level,finished,name" line each, so that
// his own are marked when a board is shown.
inline constexpr const char* SENT_RUNS_PATH = "replays/sent.txt";
inline constexpr const char* SEND_QUESTION = "SEND THIS GAME TO THE WORLD BOARD? (Y/N)";
inline constexpr const char* SENDING_TEXT = "SENDING TO THE WORLD BOARD...";
inline constexpr int WORLD_BOARD_SHOWN = 10;
// Unsent games tried before each game sent; the rest wait for the next.
inline constexpr int UNSENT_TRIED = 20;

// The board's address: the page's in the browser, else the setting's first line, blanks and a
// last "/" dropped. Empty (no board, no traffic) when neither gives an http:// or https:// one.
std::string worldBoardAddress();

enum class SendEnd : uint8_t { KEPT, REFUSED, UNREACHED };
// What became of a game sent: kept at `rank` of `total`, refused in the board's `words`, or not
// answered (the board down, no network, an answer that is no board's).
struct SendResult {
    SendEnd end;
    int64_t rank;
    int64_t total;
    std::string words;
};

// Sends a replay to the board; a board that does not hold its map is sent `mapBytes` first and
// the replay again. A kept run is noted in SENT_RUNS_PATH with `entry`.
SendResult sendRunToBoard(const std::string& address, const std::string& replay,
                          const std::string& mapBytes, const WorldEntry& entry);
// The one line that tells the player: "RANK 12 OF 480 ON THE WORLD BOARD", the board's refusal,
// or that it could not be reached and the game is kept to send later. At most 99 columns.
std::string sendResultLine(const SendResult& result);

// Keeps a replay in UNSENT_RUNS_FOLDER (made when missing), by the atomic write. False when it
// cannot be written.
bool keepUnsentRun(const std::string& replay);
// The unsent replays, oldest first (their names are numbers that grow).
std::vector<std::string> unsentRunPaths();

// Asks SEND_QUESTION in row `row` of the visible page, from column 1 in red, and waits for Y or
// N (in either case; Escape is N), every key let go before it returns. Work page 1 and visible
// page 0 before and after.
bool askToSendRun(int row);

// The whole offer after a game ended with a name: nothing without an address; else the question
// in row `row`, and on a yes the unsent games and this one sent, the answer's line in its place
// for a few seconds or until a key is struck. `replay` is the game's replay, `mapBytes` its map
// file, `entry` its end and name.
void offerRunToWorldBoard(int row, const std::string& replay, const std::string& mapBytes,
                          const WorldEntry& entry);

// Which of the entries are the player's own (noted in SENT_RUNS_PATH), in their order.
std::vector<bool> ownEntries(const std::vector<WorldEntry>& entries);

// The world board of the map `mapSha256`, named `mapName`, drawn on the work page and presented:
// a heading, then the WORLD_BOARD_SHOWN best in the title's board colours, the player's own
// marked; or why there is none. Waits for a key stroke, then returns with the pages as before.
void showWorldBoard(const std::string& address, const std::string& mapSha256,
                    const std::string& mapName);

// The game that has just ended with a name (gameRecording's replay), offered to the board in the
// last row, under the end picture: nothing without an address. Called by finishGame once the
// result is recorded, for a game whose replay was kept.
void offerEndedGame();

// B on the title: the world board of the map last played (the default map before any game), drawn
// on the work page until a key is struck. False, and nothing drawn, without a board's address.
bool showWorldBoardOfLastMap();

}  // namespace glyphcave
