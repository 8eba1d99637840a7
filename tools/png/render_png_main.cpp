// Draws pictures and levels with the game's own drawing on the headless platform, into PNG
// files to look at while making content.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

#include "commands/tool_commands.h"
#include "levels/level_store.h"
#include "platform/headless/headless.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/playfield_view.h"
#include "png/png_render.h"
#include "records/score_board.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"
#include "shell/title_menu.h"

namespace glyphcave::tools {
namespace {

constexpr double ENEMY_SEED = 1;  // the same enemies on every run

bool regularFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        return true;
    }
    std::cerr << "render_png: " << path << ": not a readable file\n";
    return false;
}

// As start-up leaves the screen: work page 1, visible page 0, white on black.
void openScreen() {
    setPages(1, 0);
    openTextScreen();
}

// The picture as drawArt shows it, or with --title the title screen as the menu first shows
// it, with the score board read from data/score.brd in the working directory.
bool drawPicture(const std::string& path, bool title) {
    if (!regularFile(path)) {
        return false;
    }
    openScreen();
    loadArt(path);
    if (title) {
        readScoreBoard();
        showMenu(MENU_PLAY);
    } else {
        setColor(WHITE, BLACK);
        drawArt();
        presentPage();
    }
    return true;
}

// The playfield of a level with the player on his start, every cell of the level seen unless
// `arrival` asks for only what he sees on arriving, the enemies where they start.
bool drawLevel(const std::string& path, int level, bool arrival) {
    if (!regularFile(path)) {
        return false;
    }
    openScreen();
    loadMap(path);
    gameState.level = static_cast<uint8_t>(level);
    gameState.whips = START_WHIPS;
    if (!arrival) {
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            for (int col = 0; col < LEVEL_SIDE; ++col) {
                markCellSeen(row, col, level);
            }
        }
    }
    seedRandom(ENEMY_SEED);
    placeEnemies();
    drawPlayfield();
    return true;
}

bool parseLevel(const std::string& text, int& level) {
    const char* end = text.data() + text.size();
    auto [stop, fault] = std::from_chars(text.data(), end, level);
    return fault == std::errc() && stop == end && level >= FIRST_LEVEL && level <= LAST_LEVEL;
}

int run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string last = argv[argc - 1];
    bool drawn = false;
    std::string out;
    int level = 0;
    if (mode == "picture" && (argc == 4 || (argc == 5 && last == "--title"))) {
        out = argv[3];
        drawn = drawPicture(argv[2], argc == 5);
    } else if (mode == "map" && (argc == 5 || (argc == 6 && last == "--arrival")) &&
               parseLevel(argv[3], level)) {
        out = argv[4];
        drawn = drawLevel(argv[2], level, argc == 6);
    } else {
        std::cerr << "usage: render_png picture FILE.asc OUT.png [--title]\n"
                     "       render_png map FILE.map LEVEL OUT.png [--arrival]   (LEVEL 1..90)\n";
        return TOOL_FAILED;
    }
    if (!drawn) {
        return TOOL_FAILED;
    }
    if (!writePng(out, {headless::shownPicture(), SURFACE_PIXELS}, SURFACE_WIDTH, SURFACE_HEIGHT)) {
        std::cerr << "render_png: cannot write " << out << "\n";
        return TOOL_FAILED;
    }
    return 0;
}

}  // namespace
}  // namespace glyphcave::tools

int main(int argc, char** argv) {
    return glyphcave::tools::run(argc, argv);
}
