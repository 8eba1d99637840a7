// score_board.h -- the three best results, their file and the replays beside it
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave {

inline constexpr int SCORE_ENTRIES = 3;
inline constexpr const char* SCORE_BOARD_PATH = "data/score.brd";
// How long the end picture stays shown after the name is entered, unless a key ends it.
inline constexpr double END_PICTURE_SECONDS = 3.0;
// Bytes of the score board file that are read; the file counts as ending there. One the game
// wrote holds at most about 12 KB.
inline constexpr size_t SCORE_FILE_LIMIT = 1 << 20;

// One result, in the order of its fields in the file. `level` is 91 for a finished game (the
// level after the last of a shorter map) and 0 in an entry never filled; any `finished` other than
// 0 counts as finished.
struct ScoreEntry {
    int32_t score;
    std::string name;  // code page 437 bytes, as typed or read; a double quote only when read
    uint8_t finished;
    uint8_t level;
};

// Best first. Empty at start; filled by readScoreBoard once per run, then changed only by
// rankResult after each game. Shown by the title screen.
struct ScoreBoard {
    ScoreEntry entries[SCORE_ENTRIES];
    // The entry is in memory only: its result could not be written to the file. Set by
    // recordResult, moved along by rankResult, cleared when the board is read again.
    bool unkept[SCORE_ENTRIES];
};
extern ScoreBoard scoreBoard;

// Fills the three entries from the score board file; missing fields, or a file that cannot be
// read (missing, no regular file, or a read error), give score 0, an empty name, finished 0 and
// level 0. Nothing is written here: a board that could not be read keeps its file.
void readScoreBoard();
// The same from the raw bytes of a score board file.
void readScoreBoardBytes(const std::vector<uint8_t>& raw);

// Writes the three entries to the score board file, each "score,"name",finished,level" and CR
// LF (finished as 0 or 1, the name as storedName gives it), by writeFileAtomically. When it
// fails the player is told nothing; a failure that leaves the old bytes in a copy elsewhere names
// it on the standard error stream. Whether it was written.
bool writeScoreBoard();

// Ranks a result into the board as the file holds it now and rewrites the file: under a lock on
// the board's folder, the file is read again, the result ranked into it by rankResult, and the
// three entries written, so two games that end at once keep both results. The board in memory
// then holds what was written. A missing file leaves the board in memory as it is to rank into;
// a file that is there but cannot be read is not written over, and the result is ranked into the
// board in memory only. A result the file did not take is marked unkept (the title screen says
// so); one that leaves the old bytes elsewhere names them on the standard error stream. While
// another game holds the lock it waits, and after a second says "waiting for the score board" below
// the end picture on page 0.
void recordResult(int32_t score, const std::string& name, uint8_t level);
// The same for a game that ended finished or not (a map of fewer levels finishes on the level
// after its last).
void recordResult(int32_t score, const std::string& name, uint8_t level, bool finished);

// Ranks a result into the board: it enters below every entry with an equal or greater score,
// and the third entry drops out; a score not above the third leaves the board unchanged.
void rankResult(int32_t score, const std::string& name, uint8_t level);
// The same for a game that ended on `level` finished or not: a map of fewer than 90 levels
// finishes on the level after its last.
void rankResult(int32_t score, const std::string& name, uint8_t level, bool finished);

// The name as the file and a typed name keep it: each double quote an apostrophe, since the
// file has no escape for one and the fields after it would shift when read back. A name read
// from the file keeps its quotes until it is written.
std::string storedName(const std::string& name);

// Where board entry `entry` (0..2) keeps its replay: beside the board, "data/score-1.replay" for
// the best.
std::string boardReplayPath(int entry);
// Called by recordResult under the board's lock once the board is written: the replays of the
// entries below `rank` (0..2; -1 when the result did not enter) move down with them, and the
// replay of the game just ended takes `rank`'s place (when it has none, the place has none).
void keepBoardReplay(int rank);

// Tests only: the empty board again.
void resetScoreBoardForTest();

}  // namespace glyphcave
