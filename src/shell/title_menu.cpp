// The title screen and the highlighted menu.
#include "shell/title_menu.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "levels/map_folder.h"
#include "records/saved_game.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// After the score of an entry that could not be written to the board's file.
constexpr std::string_view UNKEPT_NOTE = " not kept";

constexpr const char* INSTRUCTIONS[] = {
    "_______Instructions________",
    "Space = Menu selcet or whip",
    "Enter = Menu Choose",
    "Cursor= Movement",
};

// How the title screen names a map with a saved game: by the item and the name that play it.
std::string savedGameLine(const SavedGame& game) {
    std::string map = game.mapPath;
    if (map == DEFAULT_MAP_PATH) {
        map = "PLAY MAP";
    } else if (!mapNameOf(map).empty()) {
        map = mapNameOf(map);
    }
    return "Saved: " + map + " on level " + std::to_string(game.level);
}

// Under the board, one row per map with a saved game, as far as the grid goes; the last row
// tells how many more there are when they do not all fit.
void drawSavedGames() {
    const std::vector<SavedGame>& games = savedGames.games;
    int row = SAVED_GAMES_FIRST_ROW;
    for (size_t i = 0; i < games.size() && row <= SCREEN_ROWS; ++i, ++row) {
        std::string line = savedGameLine(games[i]);
        size_t left = games.size() - i;
        if (row == SCREEN_ROWS && left > 1) {
            line = "and " + std::to_string(left) + " more saved games";
        }
        drawGlyphRow(row, SAVED_GAMES_COLUMN, reinterpret_cast<const uint8_t*>(line.data()),
                     static_cast<int>(line.size()));
    }
}

}  // namespace

void showMenu(int selection) {
    askFor(Asking::TITLE);
    setColor(WHITE, BLACK);
    drawTitleScreen();
    setColor(BLACK, RED);
    locate(MENU_FIRST_ROW + 2 * selection, MENU_COLUMN);
    printText(MENU_LABELS[selection], END_LINE);
    presentPage();
}

void drawTitleScreen() {
    drawArt();
    setColor(GREEN);
    int row = INSTRUCTION_FIRST_ROW;
    for (const char* line : INSTRUCTIONS) {
        locate(row++, INSTRUCTION_COLUMN);
        printText(line, END_LINE);
    }
    setColor(BLUE);
    locate(BOARD_HEADING_ROW, BOARD_HEADING_COLUMN);
    printText("_____SCORE BOARD_____", END_LINE);
    for (int k = 0; k < SCORE_ENTRIES; ++k) {
        const ScoreEntry& entry = scoreBoard.entries[k];
        if (entry.finished == 0) {
            locate(BOARD_FIRST_ROW + 2 * k, DIED_LINE_COLUMN);
            printText(entry.name, END_NONE);
            printText(" died on level ", END_NONE);
            printUnsigned(entry.level, END_LINE);
        } else {
            locate(BOARD_FIRST_ROW + 2 * k, FINISHED_LINE_COLUMN);
            printText(entry.name, END_NONE);
            printText(" Finished", END_LINE);
        }
        locate(BOARD_FIRST_ROW + 1 + 2 * k, SCORE_LINE_COLUMN);
        printText("Score:", END_NONE);
        printSigned(entry.score, END_NONE);
        // A result the board's file did not take is shown, and said to be gone at the next start.
        if (scoreBoard.unkept[k] &&
            textScreen.cursorCol + UNKEPT_NOTE.size() <= static_cast<size_t>(SCREEN_COLUMNS) + 1) {
            printText(UNKEPT_NOTE, END_NONE);
        }
        printText("", END_LINE);
    }
    drawSavedGames();
}

}  // namespace glyphcave
