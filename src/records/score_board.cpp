// The score board: its file, the ranking of a result, and the end-of-game sequence.
#include "records/score_board.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/platform.h"
#include "records/field_reader.h"
#include "records/game_figures.h"
#include "records/replay_keeping.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"

namespace glyphcave {

// Keeps three results in memory, best first, and carries them to and from a small text file. At
// the end of a game the player's name is read, then the file is read again under a lock, the
// result is ranked in and the file is rewritten, so entries on disk replace those in memory before
// ranking. Reading and writing share one field order (score, name, finished, level) and must
// change together.
ScoreBoard scoreBoard;

namespace {

// How long the board's lock is waited for before the player is told.
constexpr double WAIT_UNTOLD_SECONDS = 1.0;

// The quotes keep commas and blanks inside the name when it is read back. Score 500, name A"B,
// finished 2 and level 12 give 500,"A'B",1,12.
void appendEntry(std::string& out, const ScoreEntry& entry) {
    out += std::to_string(entry.score);
    out += ",\"";
    out += storedName(entry.name);
    out += "\",";
    out += entry.finished != 0 ? '1' : '0';
    out += ',';
    out += std::to_string(entry.level);
    out += "\r\n";
}

// The entry a result of `score` takes, as rankResult ranks it; -1 when it takes none.
int rankOf(int32_t score) {
    for (int entry = 0; entry < SCORE_ENTRIES; ++entry) {
        if (score > scoreBoard.entries[entry].score) {
            return entry;
        }
    }
    return -1;
}

}  // namespace

void readScoreBoard() {
    const FileRead file = readFileStart(SCORE_BOARD_PATH, SCORE_FILE_LIMIT, false);
    readScoreBoardBytes(file.bytes);  // empty unless read
}

void readScoreBoardBytes(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> bytes = textModeBytes(raw, SCORE_FILE_LIMIT);
    std::string text(bytes.begin(), bytes.end());
    FieldSource source = {text, 0};
    std::fill(std::begin(scoreBoard.unkept), std::end(scoreBoard.unkept), false);
    for (ScoreEntry& entry : scoreBoard.entries) {
        entry.score = static_cast<int32_t>(static_cast<uint32_t>(readNumberField(source)));
        entry.name = readTextField(source, false);
        entry.finished = static_cast<uint8_t>(readNumberField(source));
        entry.level = static_cast<uint8_t>(readNumberField(source));
    }
}

bool writeScoreBoard() {
    std::string bytes;
    for (const ScoreEntry& entry : scoreBoard.entries) {
        appendEntry(bytes, entry);
    }
    const WriteResult written = writeFileAtomically(SCORE_BOARD_PATH, bytes);
    if (!written && !written.oldBytesAt.empty()) {
        std::fprintf(stderr, "glyphcave: cannot write %s: %s; its old bytes are kept in %s\n",
                     SCORE_BOARD_PATH, written.reason.c_str(), written.oldBytesAt.c_str());
    }
    return written.written;
}

void recordResult(int32_t score, const std::string& name, uint8_t level) {
    recordResult(score, name, level, level == FINAL_LEVEL);
}

void recordResult(int32_t score, const std::string& name, uint8_t level, bool finished) {
    // Another game writing its result lets go once it is done, or once it ends however it ends:
    // its result and this one are both kept, however long that takes.
    int lock = lockFolderOf(SCORE_BOARD_PATH, WAIT_UNTOLD_SECONDS);
    if (lock == FOLDER_LOCK_BUSY) {
        setPages(0, 0);
        setColor(WHITE);
        locate(ART_ROWS + 1, 1);  // below the end picture
        printText("waiting for the score board", END_NONE);
        setPages(1, 0);
        lock = lockFolderOf(SCORE_BOARD_PATH);
    }
    beginSharedChange(SCORE_BOARD_PATH);
    const FileRead file = readFileStart(SCORE_BOARD_PATH, SCORE_FILE_LIMIT, false);
    if (file.read) {
        readScoreBoardBytes(file.bytes);
    }
    const int rank = rankOf(score);
    rankResult(score, name, level, finished);
    const bool written = (file.read || file.missing) && writeScoreBoard();
    if (written) {
        keepBoardReplay(rank);
        std::fill(std::begin(scoreBoard.unkept), std::end(scoreBoard.unkept), false);
    } else if (rank >= 0) {
        scoreBoard.unkept[rank] = true;
    }
    endSharedChange(SCORE_BOARD_PATH);
    unlockFolder(lock);
}

void rankResult(int32_t score, const std::string& name, uint8_t level) {
    rankResult(score, name, level, level == FINAL_LEVEL);
}

void rankResult(int32_t score, const std::string& name, uint8_t level, bool finished) {
    ScoreEntry result = {score, name, static_cast<uint8_t>(finished ? 1 : 0), level};
    ScoreEntry* entries = scoreBoard.entries;
    bool* unkept = scoreBoard.unkept;
    if (score <= entries[2].score) {
        return;
    }
    if (score <= entries[1].score) {
        entries[2] = result;
        unkept[2] = false;
    } else if (score <= entries[0].score) {
        entries[2] = entries[1];
        entries[1] = result;
        unkept[2] = unkept[1];
        unkept[1] = false;
    } else {
        entries[2] = entries[1];
        entries[1] = entries[0];
        entries[0] = result;
        unkept[2] = unkept[1];
        unkept[1] = unkept[0];
        unkept[0] = false;
    }
}

std::string storedName(const std::string& name) {
    std::string stored = name;
    std::replace(stored.begin(), stored.end(), '"', '\'');
    return stored;
}

std::string boardReplayPath(int entry) {
    const std::string board = SCORE_BOARD_PATH;
    const size_t dot = board.rfind('.');
    return board.substr(0, dot) + "-" + std::to_string(entry + 1) + ".replay";
}

void keepBoardReplay(int rank) {
    GameRecording& g = gameRecording;
    if (rank < 0 || rank >= SCORE_ENTRIES) {
        g.ended = false;
        return;
    }
    for (int entry = SCORE_ENTRIES - 1; entry > rank; --entry) {
        const std::string above = boardReplayPath(entry - 1);
        if (std::rename(above.c_str(), boardReplayPath(entry).c_str()) != 0) {
            std::remove(boardReplayPath(entry).c_str());  // the entry that moved down had none
        }
    }
    if (!g.ended || !writeReplay(boardReplayPath(rank), g.replay)) {
        std::remove(boardReplayPath(rank).c_str());
    }
    g.ended = false;
}

void resetScoreBoardForTest() {
    scoreBoard = ScoreBoard{};
}

}  // namespace glyphcave
