// web_reference OUTPUT_FOLDER: what the browser test compares the browser's canvas with, drawn
// by the desktop game's own code on the headless platform: the title screen of a fresh player
// (no score board yet) as raw RGB pixels and as text, and the font and the Unicode character
// of each glyph for reading the canvas back.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/code_page_437.h"
#include "platform/headless/headless.h"
#include "play/game_flow.h"
#include "shell/font.h"
#include "shell/text_screen.h"
#include "shell/title_menu.h"
#include "support/screen_reader.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    using namespace glyphcave;
    if (argc != 2) {
        std::fputs("usage: web_reference OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    fs::path output = fs::absolute(argv[1]);
    fs::create_directories(output);
    std::string work = (fs::temp_directory_path() / "glyphcave-web-XXXXXX").string();
    if (!mkdtemp(work.data())) {
        return 1;
    }
    fs::create_directories(fs::path(work) / "data");
    fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "data/KM.asc", fs::path(work) / "data/KM.asc");
    fs::current_path(work);

    headless::resetHeadless();
    headless::setDeadline(1);
    setPages(1, 0);
    openTextScreen();
    try {
        runMenu();
    } catch (const headless::DeadlineReached&) {
    }
    const uint32_t* shown = headless::shownPicture();
    fs::current_path(output);
    fs::remove_all(work);
    if (!shown) {
        std::fputs("web_reference: the menu showed nothing\n", stderr);
        return 1;
    }

    std::ofstream pixels(output / "title.rgb", std::ios::binary);
    for (int i = 0; i < SURFACE_PIXELS; ++i) {
        char rgb[3] = {static_cast<char>(shown[i] >> 16), static_cast<char>(shown[i] >> 8),
                       static_cast<char>(shown[i])};
        pixels.write(rgb, 3);
    }
    std::ofstream(output / "title.txt") << test::pageText(shown);

    std::ofstream font(output / "font.json");
    font << "{\"unicode\": [";
    for (int glyph = 0; glyph < FONT_GLYPHS; ++glyph) {
        font << (glyph ? "," : "") << static_cast<uint32_t>(CP437_UNICODE[glyph]);
    }
    font << "],\n\"font\": [";
    for (int glyph = 0; glyph < FONT_GLYPHS; ++glyph) {
        font << (glyph ? ",\n[" : "[");
        for (int row = 0; row < FONT_ROWS; ++row) {
            font << (row ? "," : "") << static_cast<int>(FONT_8X16[glyph][row]);
        }
        font << "]";
    }
    font << "]}\n";
    return pixels && font ? 0 : 1;
}
