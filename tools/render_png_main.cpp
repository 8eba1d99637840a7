// Draws pictures and levels as the game shows them, into PNG files to look at while making
// content.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "map_image.h"
#include "png_render.h"
#include "shell/font.h"

namespace glyphcave::tools {
namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t BLUE = 0x0000FF;
constexpr uint32_t REMEMBERED = 0x492C0C;
constexpr uint32_t LIT = 0xFFFF80;

// The title screen's texts over the picture, with a long name on the board to show its reach.
void drawTitleTexts(Canvas& canvas) {
    drawText(canvas, FONT_8X16, 23, 5, " PLAY MAP ", BLACK, RED);
    const char* instructions[] = {"_______Instructions________", "Space = Menu selcet or whip",
                                  "Enter = Menu Choose", "Cursor= Movement"};
    for (int line = 0; line < 4; ++line) {
        drawText(canvas, FONT_8X16, 22 + line, 70, instructions[line], GREEN, BLACK);
    }
    drawText(canvas, FONT_8X16, 29, 74, "_____SCORE BOARD_____", BLUE, BLACK);
    drawText(canvas, FONT_8X16, 30, 88, "ANN Finished", BLUE, BLACK);
    drawText(canvas, FONT_8X16, 31, 80, "Score: 9123", BLUE, BLACK);
    drawText(canvas, FONT_8X16, 32, 70, "Bartholomew died on level 37", BLUE, BLACK);
    drawText(canvas, FONT_8X16, 33, 80, "Score: 3804", BLUE, BLACK);
    drawText(canvas, FONT_8X16, 34, 70, " died on level 0", BLUE, BLACK);
    drawText(canvas, FONT_8X16, 35, 80, "Score: 0", BLUE, BLACK);
}

bool renderPicture(const std::string& path, bool title, Canvas& canvas) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        return false;
    }
    bytes.resize(3600, '\0');
    // Drawing scrolls the grid up a row at its end: picture row r stands on screen row r - 1.
    for (int row = 2; row <= 36; ++row) {
        for (int col = 1; col <= 100; ++col) {
            const auto glyph =
                static_cast<uint8_t>(bytes[static_cast<size_t>((row - 1) * 100 + col - 1)]);
            drawGlyph(canvas, FONT_8X16, row - 1, col, glyph, WHITE, BLACK);
        }
    }
    if (title) {
        drawTitleTexts(canvas);
    }
    return true;
}

// Three levels side by side, every cell shown as if in sight (or remembered), the start as
// the player.
bool renderLevels(const std::string& path, int first, bool remembered, Canvas& canvas) {
    MapImage image;
    std::string error;
    if (!readMapImage(path, image, error)) {
        std::cerr << "render_png: " << path << ": " << error << "\n";
        return false;
    }
    for (int panel = 0; panel < 3 && first + panel < LEVEL_COUNT; ++panel) {
        const int level = first + panel;
        const int left = panel * 33;
        for (int row = 1; row < LEVEL_SIDE; ++row) {
            for (int col = 1; col < LEVEL_SIDE; ++col) {
                drawGlyph(canvas, FONT_8X16, row, left + col, tileIn(image, row, col, level),
                          remembered ? REMEMBERED : LIT, BLACK);
            }
        }
        drawGlyph(canvas, FONT_8X16, startRowOf(image, level), left + startColOf(image, level), 1,
                  LIT, BLACK);
        drawText(canvas, FONT_8X16, 32, left + 1, "LEVEL =" + std::to_string(level), REMEMBERED,
                 BLACK);
    }
    return true;
}

int run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    Canvas canvas;
    bool drawn = false;
    std::string out;
    if (mode == "picture" && (argc == 4 || argc == 5)) {
        out = argv[3];
        drawn = renderPicture(argv[2], argc == 5 && std::string(argv[4]) == "--title", canvas);
    } else if (mode == "map" && (argc == 5 || argc == 6)) {
        out = argv[4];
        drawn = renderLevels(argv[2], std::atoi(argv[3]), argc == 6, canvas);
    } else {
        std::cerr << "usage: render_png picture FILE.asc OUT.png [--title]\n"
                     "       render_png map FILE.map FIRST_LEVEL OUT.png [--remembered]\n";
        return 2;
    }
    if (!drawn) {
        return 2;
    }
    const std::vector<uint8_t> png = encodePng(canvas);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return file ? 0 : 2;
}

}  // namespace
}  // namespace glyphcave::tools

int main(int argc, char** argv) {
    return glyphcave::tools::run(argc, argv);
}
