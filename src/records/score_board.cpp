// The score board: its file, the ranking of a result, and the end-of-game sequence.
#include "records/score_board.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "records/field_reader.h"
#include "records/replay_keeping.h"
#include "records/world_board.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/line_editor.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"

namespace glyphcave {

ScoreBoard scoreBoard;

namespace {

constexpr int NAME_PROMPT_COLUMN = 40;
// How long the board's lock is waited for before the player is told.
constexpr double WAIT_UNTOLD_SECONDS = 1.0;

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
    for (ScoreEntry& entry : scoreBoard.entries) {
        entry.score = static_cast<int32_t>(static_cast<uint32_t>(readNumberField(source)));
        entry.name = readTextField(source, false);
        entry.finished = static_cast<uint8_t>(readNumberField(source));
        entry.level = static_cast<uint8_t>(readNumberField(source));
    }
}

void writeScoreBoard() {
    std::string bytes;
    for (const ScoreEntry& entry : scoreBoard.entries) {
        appendEntry(bytes, entry);
    }
    const WriteResult written = writeFileAtomically(SCORE_BOARD_PATH, bytes);
    if (!written && !written.oldBytesAt.empty()) {
        std::fprintf(stderr, "glyphcave: cannot write %s: %s; its old bytes are kept in %s\n",
                     SCORE_BOARD_PATH, written.reason.c_str(), written.oldBytesAt.c_str());
    }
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
    if (file.read || file.missing) {
        writeScoreBoard();
        keepBoardReplay(rank);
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
    if (score <= entries[2].score) {
        return;
    }
    if (score <= entries[1].score) {
        entries[2] = result;
    } else if (score <= entries[0].score) {
        entries[2] = entries[1];
        entries[1] = result;
    } else {
        entries[2] = entries[1];
        entries[1] = entries[0];
        entries[0] = result;
    }
}

std::string storedName(const std::string& name) {
    std::string stored = name;
    std::replace(stored.begin(), stored.end(), '"', '\'');
    return stored;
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

void resetScoreBoardForTest() {
    scoreBoard = ScoreBoard{};
}

}  // namespace glyphcave
