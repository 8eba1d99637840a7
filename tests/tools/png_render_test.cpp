#include "png/png_render.h"

#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "commands/tool_commands.h"
#include "levels/level_store.h"
#include "map_fixtures.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/pictures.h"
#include "shell/title_menu.h"
#include "support/shell_fixture.h"

namespace glyphcave::tools {
namespace {

namespace screen = glyphcave::test;

// A PNG file decoded by libpng into 0x00RRGGBB pixels; empty when libpng cannot read it.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Decoded decodePng(const std::string& png) {
    // libpng's simplified reader requires a zeroed struct with its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return decoded;
    }
    // Comes after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. It asks for 3 bytes per pixel, whatever the file holds.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, which the loop below counts on. libpng
    // releases its own data in this call, on success and on failure.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        return decoded;
    }
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    for (size_t at = 0; at + 2 < rgb.size(); at += 3) {
        decoded.pixels.push_back(static_cast<uint32_t>(rgb[at]) << 16 |
                                 static_cast<uint32_t>(rgb[at + 1]) << 8 | rgb[at + 2]);
    }
    return decoded;
}

// The odd factor gives different values for all indexes below 2^24, so a moved or swapped pixel
// shows. Index 1 gives 0x9E3779B1, masked to 0x3779B1; the mask clears the top byte, which decoded
// pixels also have as 0.
std::vector<uint32_t> patterned(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    return pixels;
}

using PngTest = test::ScratchFolder;

TEST_F(PngTest, WhatIsWrittenDecodesToThePixelsOfAnySize) {
    // 3 by 2 and 2 by 3 have the same number of pixels, so swapped sides would be noticed.
    for (auto [width, height] : {std::pair{1, 1}, {3, 2}, {2, 3}, {16, 16}, {256, 256}}) {
        const std::vector<uint32_t> pixels = patterned(width, height);
        const std::string file = path("picture.png");
        ASSERT_TRUE(writePng(file, pixels, width, height)) << width << " x " << height;
        const Decoded decoded = decodePng(read(file));
        EXPECT_EQ(decoded.width, width);
        EXPECT_EQ(decoded.height, height);
        EXPECT_EQ(decoded.pixels, pixels) << width << " x " << height;
    }
}

TEST_F(PngTest, AScreenOfTextIsCompressed) {
    std::vector<uint32_t> pixels(SURFACE_PIXELS, BLACK);
    for (int x = 0; x < SURFACE_WIDTH; x += 3) {
        pixels[static_cast<size_t>(300 * SURFACE_WIDTH + x)] = LIT_COLOUR;
    }
    const std::vector<uint8_t> png = encodePng(pixels, SURFACE_WIDTH, SURFACE_HEIGHT);
    EXPECT_LT(png.size(), 20000u);  // 1.4 MB as raw RGB
    EXPECT_EQ(decodePng(std::string(png.begin(), png.end())).pixels, pixels);
}

TEST_F(PngTest, SizesThatDoNotMatchThePixelsWriteNothing) {
    const std::vector<uint32_t> six = patterned(3, 2);
    // -3 * -2 equals the six pixels given, so comparing the product alone would accept it. 4 by 2
    // needs more pixels than there are, 2 by 2 fewer.
    for (auto [width, height] : {std::pair{0, 6}, {6, 0}, {-3, -2}, {4, 2}, {2, 2}}) {
        EXPECT_TRUE(encodePng(six, width, height).empty()) << width << " x " << height;
        EXPECT_FALSE(writePng(path("bad.png"), six, width, height));
    }
    EXPECT_FALSE(std::filesystem::exists(path("bad.png")));
    // The size fits here; the write fails because the folder does not exist.
    EXPECT_FALSE(writePng(path("no/folder.png"), six, 3, 2));
}

// Runs the renderer in the scratch folder, where it finds data/score.brd as the game does.
struct RenderPngTest : test::ScratchFolder {
    // The base SetUp makes the folder that create_directory needs. The resets clear what earlier
    // tests left in this process, whose page is compared with that of a newly started program.
    void SetUp() override {
        ScratchFolder::SetUp();
        screen::resetShell();
        resetScoreBoardForTest();
        resetLevelStoreForTest();
        std::filesystem::create_directory(folder / "data");
    }

    // Gives the exit code, or -1 when the program did not end by exiting, for instance on a
    // signal. RENDER_PNG is a string literal that joins its neighbours, and "&&" keeps the program
    // from running elsewhere if cd fails.
    int render(const std::string& arguments) {
        const std::string command =
            "cd '" + folder.string() + "' && '" RENDER_PNG "' " + arguments + " 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Decoded rendered() const { return decodePng(read(path("out.png"))); }

    // The game's own visible page.
    static std::vector<uint32_t> shownPage() {
        // Copied, so that later drawing does not change the result.
        const uint32_t* shown = headless::shownPicture();
        return std::vector<uint32_t>(shown, shown + SURFACE_PIXELS);
    }
};

// Every row different, and the pair 13, 10 at offsets 100 and 101: the reader turns it into a
// byte 10 in row 2, column 1, and every later cell takes the byte one further on.
std::string pictureWithCrLfInRowTwo() {
    std::string bytes(ART_BYTES, ' ');
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Gives letters A..Z, so the pair set below is the only line break. Offset 0 becomes A;
        // offset 300 becomes D plus 300 % 7 = 6, that is J.
        bytes[at] = static_cast<char>('A' + (at / ART_COLUMNS + at % 7) % 26);
    }
    bytes[100] = '\r';
    bytes[101] = '\n';
    bytes[102] = '#';
    return bytes;
}

TEST_F(RenderPngTest, APictureLooksAsTheGameDrawsIt) {
    write("picture.asc", pictureWithCrLfInRowTwo());
    ASSERT_EQ(render("picture picture.asc out.png"), 0);

    loadArt(path("picture.asc"));
    setColor(WHITE, BLACK);
    drawArt();
    presentPage();
    const Decoded png = rendered();
    // The cell checks below read through a bare pointer, so a picture of the wrong size has to
    // stop the test first.
    ASSERT_EQ(png.pixels.size(), static_cast<size_t>(SURFACE_PIXELS));
    EXPECT_EQ(png.pixels, shownPage());
    // The line break draws nothing: a blank, then the byte after the pair.
    EXPECT_TRUE(screen::cellShows(png.pixels.data(), 1, 1, ' ', WHITE, BLACK));
    EXPECT_TRUE(screen::cellShows(png.pixels.data(), 1, 2, '#', WHITE, BLACK));
}

TEST_F(RenderPngTest, TheTitleScreenShowsTheBoardOfTheWorkingFolder) {
    write("data/KM.asc", pictureWithCrLfInRowTwo());
    write("data/score.brd", "900,\"ANN\",1,91\r\n40,\"BOB\",0,7\r\n");
    ASSERT_EQ(render("picture data/KM.asc out.png --title"), 0);

    // Picture and board are loaded before showMenu, which draws the screen from them.
    loadArt(path("data/KM.asc"));
    const std::string board = read(path("data/score.brd"));
    readScoreBoardBytes(std::vector<uint8_t>(board.begin(), board.end()));
    showMenu(MENU_PLAY);
    const Decoded png = rendered();
    EXPECT_EQ(png.pixels, shownPage());
    // The record ending in 1, 91 reads as finished, the one ending in 0, 7 as a death on level 7.
    EXPECT_EQ(screen::rowText(png.pixels.data(), 30, 88, 99), "ANN Finished");
    EXPECT_EQ(screen::rowText(png.pixels.data(), 32, 70, 88), "BOB died on level 7");
    EXPECT_TRUE(screen::cellShows(png.pixels.data(), 23, 6, 'P', BLACK, RED));
}

TEST_F(RenderPngTest, ALevelShowsExploredOrAsOnArrival) {
    MapImage image = blankMapImage();
    test::fillFloor(image, 4, 1, 1, 30, 30);
    setStartOf(image, 4, 10, 10);
    // 15 rows and columns from the start: the exit shows in the remembered colour on the explored
    // level but is blank on arrival.
    setTileIn(image, 25, 25, 4, EXIT_GLYPH);
    write("cave.map", std::string(image.bytes.begin(), image.bytes.end()));

    ASSERT_EQ(render("map cave.map 4 out.png"), 0);
    Decoded png = rendered();
    EXPECT_TRUE(screen::cellShows(png.pixels.data(), 10, 10, PLAYER_GLYPH, LIT_COLOUR, BLACK));
    EXPECT_TRUE(screen::cellShows(png.pixels.data(), 25, 25, EXIT_GLYPH, REMEMBERED_COLOUR, BLACK));
    EXPECT_EQ(screen::rowText(png.pixels.data(), 32, 1, 8), "LEVEL =4");
    EXPECT_EQ(screen::rowText(png.pixels.data(), 33, 1, 9), "WHIPS =20");
    int enemies = 0;
    for (int row = 1; row <= 30; ++row) {
        for (int col = 1; col <= 30; ++col) {
            // The comparison adds 0 or 1; an enemy is told by its foreground colour, whatever its
            // glyph.
            enemies += screen::readCell(png.pixels.data(), row, col).foreground == ENEMY_COLOUR;
        }
    }
    // Also the number of enemy cells at which the map check stops warning of too few.
    EXPECT_EQ(enemies, 51);

    ASSERT_EQ(render("map cave.map 4 out.png --arrival"), 0);
    png = rendered();
    EXPECT_TRUE(screen::cellShows(png.pixels.data(), 10, 10, PLAYER_GLYPH, LIT_COLOUR, BLACK));
    EXPECT_TRUE(screen::cellShows(png.pixels.data(), 25, 25, ' ', BLACK, BLACK));
}

TEST_F(RenderPngTest, WrongArgumentsAndMissingFilesWriteNothing) {
    // Both inputs exist, though empty, so the cases that name them fail because of their other
    // arguments.
    write("cave.map", "");
    write("picture.asc", "");
    // Levels 0 and 91 lie just outside 1..90, "4x" has a rest after its number, and --titel and
    // --explored are no known options.
    for (const char* wrong :
         {"", "picture", "picture missing.asc out.png", "picture picture.asc out.png --titel",
          "map cave.map 0 out.png", "map cave.map 91 out.png", "map cave.map 4x out.png",
          "map missing.map 4 out.png", "map cave.map 4 out.png --explored"}) {
        EXPECT_EQ(render(wrong), TOOL_FAILED) << wrong;
    }
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
    // A failed read must not leave an empty input file behind.
    EXPECT_FALSE(std::filesystem::exists(path("missing.map")));
}

}  // namespace
}  // namespace glyphcave::tools
