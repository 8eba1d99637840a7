// The score board: its file, the ranking of a result, and the end-of-game sequence.
#include "records/score_board.h"

#include <algorithm>
#include <vector>

#include "play/game_state.h"
#include "records/field_reader.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/file_access.h"
#include "shell/keyboard.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"
#include "shell/title_menu.h"

namespace glyphcave {

ScoreBoard scoreBoard;

namespace {

constexpr int NAME_PROMPT_COLUMN = 40;

// Keeps the end picture on the visible page until `until` on the game clock, or until a key
// pressed meanwhile is released. Keys held when the wait begins do not count until they have
// been released once. A key pressed meanwhile is waited out, also past `until`, and what it
// typed is discarded, so it neither moves the menu's highlight nor chooses an item.
void keepEndPictureShown(double until) {
    bool heldBefore[SCAN_CODES];
    for (int code = 0; code < SCAN_CODES; ++code) {
        heldBefore[code] = isKeyDown(code);
    }
    bool pressed = false;
    while (true) {
        bool pressHeld = false;
        for (int code = 0; code < SCAN_CODES; ++code) {
            bool down = isKeyDown(code);
            heldBefore[code] = heldBefore[code] && down;
            if (down && !heldBefore[code]) {
                pressHeld = pressed = true;
            }
        }
        if (!pressHeld && (pressed || secondsNow() >= until)) {
            break;
        }
        pauseIfIdle();
    }
    while (!readKey().empty()) {
    }
}

void appendEntry(std::string& out, const ScoreEntry& entry) {
    out += std::to_string(entry.score);
    out += ",\"";
    out += entry.name;
    out += "\",";
    out += entry.finished != 0 ? '1' : '0';
    out += ',';
    out += std::to_string(entry.level);
    out += "\r\n";
}

}  // namespace

void readScoreBoard() {
    std::vector<uint8_t> raw;
    readFileStart(SCORE_BOARD_PATH, SCORE_FILE_LIMIT, raw);  // unreadable reads as empty
    readScoreBoardBytes(raw);
}

void readScoreBoardBytes(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> bytes = textModeBytes(raw, SCORE_FILE_LIMIT);
    std::string text(bytes.begin(), bytes.end());
    FieldSource source = {text, 0};
    for (ScoreEntry& entry : scoreBoard.entries) {
        entry.score = static_cast<int32_t>(static_cast<uint32_t>(readNumberField(source)));
        entry.name = storedName(readTextField(source, false));
        entry.finished = static_cast<uint8_t>(readNumberField(source));
        entry.level = static_cast<uint8_t>(readNumberField(source));
    }
}

void writeScoreBoard() {
    std::string bytes;
    for (const ScoreEntry& entry : scoreBoard.entries) {
        appendEntry(bytes, entry);
    }
    writeFileAtomically(SCORE_BOARD_PATH, bytes);
}

void rankResult(int32_t score, const std::string& name, uint8_t level) {
    ScoreEntry result = {score, name, static_cast<uint8_t>(level == FINAL_LEVEL ? 1 : 0), level};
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
    loadArt(gameState.level == FINAL_LEVEL ? WON_PICTURE_PATH : DIED_PICTURE_PATH);
    setPages(0, 0);
    clearScreen();
    // Keys pressed during play must not turn up in the name.
    while (!readKey().empty()) {
    }
    setColor(RED);
    locate(1, NAME_PROMPT_COLUMN);
    printText("PLEASE ENTER YOUR NAME?", END_LINE);
    locate(2, NAME_PROMPT_COLUMN);
    std::string name = storedName(typedName(readLine(">")));
    while (isKeyDown(KEY_ENTER)) {
        pauseIfIdle();
    }
    setColor(WHITE);
    drawArt();
    double shownUntil = secondsNow() + END_PICTURE_SECONDS;
    setPages(1, 0);
    rankResult(gameState.score, name, gameState.level);
    clearScreen();
    writeScoreBoard();
    loadArt(TITLE_PICTURE_PATH);
    // The board is written before the wait, so closing the window now loses nothing.
    keepEndPictureShown(shownUntil);
}

void resetScoreBoardForTest() {
    scoreBoard = ScoreBoard{};
}

}  // namespace glyphcave
