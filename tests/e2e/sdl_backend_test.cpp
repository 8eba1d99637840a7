// The SDL backend's parts that need no window: starting the map editor, the clocks, the beep,
// and a game started where there is no display at all. CTest runs each test in its own process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/picture_changes.h"
#include "platform/sdl/sharp_scale.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text, fs::perms mode) {
    std::ofstream(path) << text;
    fs::permissions(path, mode);
}

// Runs the test inside a fresh folder, as the game runs inside the project folder.
struct InFolderTest : ::testing::Test {
    test::WorkFolder work;
    void SetUp() override { work.enter(); }
    void TearDown() override { work.leave(); }
};

using RunAndWaitTest = InFolderTest;

TEST_F(RunAndWaitTest, StartsFromTheWorkingFolderWithOneEmptyArgument) {
    const auto runnable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
    const auto plain = fs::perms::owner_read | fs::perms::owner_write;
    writeFile("status.sh", "#!/bin/sh\nexit 3\n", runnable);
    // $0 is the path as given, and there is exactly one argument, empty.
    writeFile("args.sh",
              "#!/bin/sh\n[ \"$0\" = args.sh ] && [ $# -eq 1 ] && [ -z \"$1\" ] && exit 42\n"
              "exit 1\n",
              runnable);
    writeFile("killed.sh", "#!/bin/sh\nkill -9 $$\n", runnable);
    writeFile("plain.txt", "#!/bin/sh\nexit 0\n", plain);
    writeFile("nointerpreter.sh", "#!/nowhere/sh\nexit 0\n", runnable);
    fs::create_directory("sub");
    writeFile("sub/status.sh", "#!/bin/sh\nexit 3\n", runnable);
    fs::create_directory("folder.exe");

    const struct {
        const char* path;
        int status;
    } cases[] = {
        {"status.sh", 3},
        {"args.sh", 42},
        {"sub/status.sh", 3},
        {"killed.sh", 128 + 9},
        {"map_edit.exe", -1},  // missing
        {"true", -1},          // on the search path, not in the working folder
        {"plain.txt", -1},     // not executable
        {"folder.exe", -1},    // a folder
        {"nointerpreter.sh", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runAndWait(c.path), c.status) << c.path;
    }
}

TEST(ClockTest, StartsNearZeroAndFollowsTime) {
    double first = clockSeconds();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 0.01);
    double previous = first;
    for (int i = 0; i < 100000; ++i) {
        double now = clockSeconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    double slept = clockSeconds() - previous;
    EXPECT_GE(slept, 0.029);
    EXPECT_LT(slept, 10.0);
}

TEST(ClockTest, SeedsDifferInTheirLow32Bits) {
    double a = seedSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    double b = seedSeconds();
    ASSERT_TRUE(std::isfinite(a) && std::isfinite(b));
    auto low32 = [](double seed) {
        return static_cast<uint32_t>(std::fmod(std::trunc(seed), 4294967296.0));
    };
    EXPECT_NE(low32(a), low32(b));
}

TEST(LetterboxTest, TheLargestCentred4To3Rectangle) {
    const struct {
        int width, height;
        sdl::Letterbox box;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},       {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}},
        {801, 600, {0, 0, 800, 600}},       {3, 2, {0, 0, 2, 2}},
    };
    for (const auto& c : cases) {
        sdl::Letterbox box = sdl::letterboxFor(c.width, c.height);
        EXPECT_EQ(box.x, c.box.x) << c.width << " x " << c.height;
        EXPECT_EQ(box.y, c.box.y) << c.width << " x " << c.height;
        EXPECT_EQ(box.width, c.box.width) << c.width << " x " << c.height;
        EXPECT_EQ(box.height, c.box.height) << c.width << " x " << c.height;
    }
}

TEST(LetterboxTest, APointerPixelGivesTheCellShownUnderIt) {
    const sdl::Letterbox same{0, 0, 800, 600};
    const sdl::Letterbox wide = sdl::letterboxFor(1920, 1080);  // 1.8 output pixels a pixel
    const struct {
        sdl::Letterbox box;
        int x, y;
        int row, col;
    } cases[] = {
        // clang-format off
        {same, 0, 0, 1, 1},
        {same, 7, 15, 1, 1},
        {same, 8, 16, 2, 2},
        {same, 799, 591, 37, 100},
        {same, 400, 595, 37, 51},     // the stripe below row 37
        {same, -5, -5, 1, 1},         // outside the window while a button is held
        {same, 900, 700, 37, 100},
        {wide, 240, 0, 1, 1},
        {wide, 239, 500, 18, 1},      // the black bar on the left
        {wide, 1680, 500, 18, 100},   // the bar on the right
        {wide, 240 + 14, 28, 1, 1},   // 14.4 output pixels a cell across, 28.8 down
        {wide, 240 + 15, 29, 2, 2},
        {wide, 1679, 1079, 37, 100},
        // clang-format on
    };
    for (const auto& c : cases) {
        sdl::CellPosition cell = sdl::cellAt(c.box, c.x, c.y);
        EXPECT_EQ(cell.row, c.row) << c.x << ", " << c.y;
        EXPECT_EQ(cell.col, c.col) << c.x << ", " << c.y;
    }
}

// A picture of single-pixel checks in many colours: every pixel differs from its neighbours.
const std::vector<uint32_t>& checkedPicture() {
    static const std::vector<uint32_t> picture = [] {
        std::vector<uint32_t> pixels(SURFACE_PIXELS);
        for (int i = 0; i < SURFACE_PIXELS; ++i) {
            pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        }
        return pixels;
    }();
    return picture;
}

std::vector<uint32_t> scaledWhole(const sdl::SharpScale& scale, const uint32_t* picture) {
    std::vector<uint32_t> out(static_cast<size_t>(scale.width) * scale.height);
    sdl::scaleRegion(scale, picture, 0, {0, 0, scale.width - 1, scale.height - 1}, out.data(),
                     scale.width);
    return out;
}

TEST(SharpScaleTest, AWholeFactorCopiesPixelsAndOthersMixOnlyNeighbours) {
    static sdl::SharpScale scale;
    const uint32_t* picture = checkedPicture().data();
    sdl::prepareSharpScale(scale, 1600, 1200, sdl::sharpFactorFor(1600, 1200, 6));
    std::vector<uint32_t> doubled = scaledWhole(scale, picture);
    for (int y = 0; y < 1200; y += 7) {
        for (int x = 0; x < 1600; x += 5) {
            ASSERT_EQ(doubled[y * 1600 + x], picture[(y / 2) * SURFACE_WIDTH + x / 2])
                << x << ", " << y;
        }
    }
    // 1.8 times: each output column shows one picture column or mixes two neighbours, and the
    // picture's edges land on the output's edges.
    sdl::prepareSharpScale(scale, 1440, 1080, sdl::sharpFactorFor(1440, 1080, 6));
    EXPECT_EQ(scale.factor, 2);
    int mixed = 0;
    for (int x = 0; x < scale.width; ++x) {
        const sdl::ScaleTap& tap = scale.columns[x];
        ASSERT_LE(tap.second - tap.first, 1) << x;
        ASSERT_EQ(tap.weight == 0, tap.first == tap.second) << x;
        mixed += tap.weight != 0;
    }
    EXPECT_GT(mixed, 0);
    EXPECT_LT(mixed, scale.width / 2);  // most columns stay sharp
    EXPECT_EQ(scale.columns[0].first, 0);
    EXPECT_EQ(scale.columns[scale.width - 1].second, SURFACE_WIDTH - 1);
    EXPECT_EQ(scale.rows[scale.height - 1].second, SURFACE_HEIGHT - 1);
}

// What a present draws again for a changed part is exactly what drawing everything gives.
TEST(SharpScaleTest, RedrawingTheChangedPartMatchesRedrawingAll) {
    static sdl::SharpScale scale;
    const struct {
        int width, height;
    } sizes[] = {{1440, 1080}, {1024, 768}, {800, 600}, {640, 480}, {2400, 1800}};
    for (auto size : sizes) {
        sdl::prepareSharpScale(scale, size.width, size.height,
                               sdl::sharpFactorFor(size.width, size.height, 6));
        std::vector<uint32_t> before(SURFACE_PIXELS, 0x102030);
        std::vector<uint32_t> out = scaledWhole(scale, before.data());
        std::vector<uint32_t> after = before;
        const sdl::PixelSpan changed{397, 17, 411, 40};
        for (int y = changed.top; y <= changed.bottom; ++y) {
            for (int x = changed.left; x <= changed.right; ++x) {
                after[y * SURFACE_WIDTH + x] = checkedPicture()[y * SURFACE_WIDTH + x];
            }
        }
        sdl::scaleRegion(scale, after.data(), 0, sdl::outputSpanFor(scale, changed), out.data(),
                         scale.width);
        EXPECT_EQ(out, scaledWhole(scale, after.data())) << size.width << " x " << size.height;
    }
}

// No display: every call is harmless, nothing is ever typed, and the game goes on blind.
// A present draws again only the bands that changed, each as the smallest span of its rows, with
// the grid's ring turned as the window shows it; a second look finds nothing new.
TEST(PictureChangesTest, EachChangedBandIsOneSpanAndAChangeIsSeenOnce) {
    std::vector<uint32_t> picture(SURFACE_PIXELS, 0);
    sdl::PixelSpan changes[sdl::BANDS];
    ASSERT_EQ(sdl::takeChanges(picture.data(), 0, changes), 0);  // black, as the window starts
    picture[3 * SURFACE_WIDTH + 10] = 0xFFFFFF;                  // band 0
    picture[5 * SURFACE_WIDTH + 700] = 0xFFFFFF;                 // band 0 again
    picture[599 * SURFACE_WIDTH + 0] = 0x00FF00;                 // the last band, below the grid
    ASSERT_EQ(sdl::takeChanges(picture.data(), 0, changes), 2);
    EXPECT_EQ(changes[0].left, 10);
    EXPECT_EQ(changes[0].right, 700);
    EXPECT_EQ(changes[0].top, 3);
    EXPECT_EQ(changes[0].bottom, 5);
    EXPECT_EQ(changes[1].top, 599);
    EXPECT_EQ(changes[1].left, 0);
    EXPECT_EQ(sdl::takeChanges(picture.data(), 0, changes), 0);
    // The ring turned by one text row: the white cells leave the top band and show at the foot
    // of the grid; the row below the grid stays where it is.
    const int count = sdl::takeChanges(picture.data(), CELL_HEIGHT, changes);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(changes[0].top, 3);
    EXPECT_EQ(changes[0].bottom, 5);
    EXPECT_EQ(changes[1].top, GRID_LINES - CELL_HEIGHT + 3);
    EXPECT_EQ(changes[1].bottom, GRID_LINES - CELL_HEIGHT + 5);
    EXPECT_EQ(changes[1].left, 10);
    EXPECT_EQ(changes[1].right, 700);
}

TEST(NoDisplayTest, EveryCallIsHarmless) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "none-at-all", 1);
    openDisplay(false);
    openDisplay(true);
    static uint32_t picture[SURFACE_PIXELS];
    showPicture(picture, 0);
    KeyEvent event;
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(nextKeyEvent(event));
        waitForEvent(clockSeconds() + 0.001);
    }
    beep();
    EXPECT_EQ(runAndWait("no-such-program"), -1);
}

// SDL's disk audio driver writes what would be played to a file: the beep is a short tone.
TEST(BeepTest, IsATenthOfASecondOfTone) {
    test::WorkFolder work;
    work.make();
    const std::string file = work.path("beep.raw");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    openDisplay(true);
    for (int i = 0; i < 5; ++i) {
        beep();  // a burst plays as one or two beeps, not five
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    work.leave();
    int sounding = 0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        sounding += samples[i] != 0;
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) && samples[i] != 0;
    }
    // 44100 samples a second, mono: 0.1 s is 4410 samples and 80 periods of 800 Hz.
    EXPECT_GE(sounding, 4000);
    EXPECT_LE(sounding, 2 * 4410);
    EXPECT_GE(crossings, 150);
    EXPECT_LE(crossings, 2 * 170);
}

}  // namespace
}  // namespace glyphcave
