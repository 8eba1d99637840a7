// Draws the desktop icons: the player's glyph in the colour of a lit cell on black, scaled up
// whole pixels at a time, as the icon theme's OUT/SIZExSIZE/apps/NAME.png files.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "commands/tool_commands.h"
#include "png/png_render.h"
#include "shell/colours.h"
#include "shell/font.h"
#include "shell/glyph_tables.h"

namespace glyphcave::tools {
namespace {

constexpr int GLYPH_WIDTH = 8;
constexpr int SMALLEST_ICON = 16;
constexpr int LARGEST_ICON = 512;

// The rows and columns of the glyph that have a lit pixel.
struct GlyphBox {
    int top = FONT_ROWS, bottom = -1, left = GLYPH_WIDTH, right = -1;
};

GlyphBox litBox(uint8_t glyph) {
    GlyphBox box;
    for (int y = 0; y < FONT_ROWS; ++y) {
        for (int x = 0; x < GLYPH_WIDTH; ++x) {
            if (FONT_8X16[glyph][y] & (0x80 >> x)) {
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
            }
        }
    }
    return box;
}

// The glyph's lit part, centred, each font pixel a square of the largest whole size that fits:
// a sharp picture at every size, as the game's own pixels are.
std::vector<uint32_t> drawIcon(int size, uint8_t glyph, uint32_t colour) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size * size), BLACK);
    const GlyphBox box = litBox(glyph);
    const int wide = box.right - box.left + 1;
    const int high = box.bottom - box.top + 1;
    const int scale = std::max(1, size / std::max(wide, high));
    const int left = (size - wide * scale) / 2;
    const int top = (size - high * scale) / 2;
    for (int y = 0; y < high * scale; ++y) {
        for (int x = 0; x < wide * scale; ++x) {
            if (FONT_8X16[glyph][box.top + y / scale] & (0x80 >> (box.left + x / scale))) {
                pixels[static_cast<size_t>((top + y) * size + left + x)] = colour;
            }
        }
    }
    return pixels;
}

int run(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons OUT NAME SIZE...\n";
        return TOOL_FAILED;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int at = 3; at < argc; ++at) {
        const int size = std::atoi(argv[at]);
        if (size < SMALLEST_ICON || size > LARGEST_ICON) {
            std::cerr << "make_icons: a size is " << SMALLEST_ICON << " to " << LARGEST_ICON
                      << " pixels, not " << argv[at] << "\n";
            return TOOL_FAILED;
        }
        const std::filesystem::path folder =
            out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path path = folder / (name + ".png");
        if (!writePng(path.string(), drawIcon(size, PLAYER_GLYPH, LIT_COLOUR), size, size)) {
            std::cerr << "make_icons: cannot write " << path.string() << "\n";
            return TOOL_FAILED;
        }
    }
    return TOOL_OK;
}

}  // namespace
}  // namespace glyphcave::tools

int main(int argc, char** argv) {
    return glyphcave::tools::run(argc, argv);
}
