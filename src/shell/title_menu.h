// title_menu.h -- the title screen with the score board, and the menu that leads everywhere
// (runMenu, game_flow.h)
#pragma once

namespace glyphcave {

inline constexpr int MENU_PLAY = 0;
inline constexpr int MENU_LOAD = 1;
inline constexpr int MENU_EDIT = 2;
inline constexpr int MENU_QUIT = 3;
inline constexpr int MENU_ITEMS = 4;
inline constexpr int MENU_COLUMN = 5;
inline constexpr int MENU_FIRST_ROW = 23;  // item k stands in row 23 + 2k
inline constexpr const char* MENU_LABELS[MENU_ITEMS] = {" PLAY MAP ", " LOAD MAP ", " EDIT MAP ",
                                                        " QUIT     "};
inline constexpr int INSTRUCTION_COLUMN = 70;
inline constexpr int INSTRUCTION_FIRST_ROW = 22;
inline constexpr int BOARD_HEADING_ROW = 29;
inline constexpr int BOARD_HEADING_COLUMN = 74;
inline constexpr int BOARD_FIRST_ROW = 30;  // entry k in rows 30 + 2k and 31 + 2k
inline constexpr int DIED_LINE_COLUMN = 70;
inline constexpr int FINISHED_LINE_COLUMN = 88;
inline constexpr int SCORE_LINE_COLUMN = 80;
// Under the board: one row per map with a saved game, as long as rows are left.
inline constexpr int SAVED_GAMES_FIRST_ROW = 36;
inline constexpr int SAVED_GAMES_COLUMN = 70;

inline constexpr const char* MAP_EDITOR_PATH = "map_edit.exe";
// Shown in row 1 of a black page for NO_EDITOR_SECONDS when EDIT MAP finds no editor to start.
inline constexpr const char* NO_EDITOR_TEXT = "NO MAP EDITOR HERE";
inline constexpr double NO_EDITOR_SECONDS = 1.5;

// Draws the title picture, the instructions, the score board and the maps of savedGames
// ("Saved: NAME on level N", PLAY MAP for the default map, from row 36 on) on the work page,
// the picture in the colours set by the caller.
void drawTitleScreen();

// The title screen in white on black with the item `selection` (0..3) highlighted black on
// red, presented.
void showMenu(int selection);

}  // namespace glyphcave
