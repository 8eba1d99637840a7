// The game's full screen on a screen larger than its picture, on an X server without a window
// manager: the picture fills the largest centred 4:3 rectangle, before and after Alt+Enter.
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/game_fixture.h"
#include "platform/platform.h"
#include "shell/title_menu.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

using e2e::highlighted;

// Whether two colours differ by less than half the range: what filtering mixes into a lone
// pixel or a 2 x 2 dot, never a colour of its own.
bool nearly(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Cells that differ between two pictures in glyph or clearly in colour, the first few spelt out.
std::string differences(const std::vector<uint32_t>& seen, const std::vector<uint32_t>& wanted) {
    std::string report;
    int count = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
            test::Cell a = test::readCell(seen.data(), row, col);
            test::Cell b = test::readCell(wanted.data(), row, col);
            bool same = a.glyph == b.glyph && a.glyph >= 0 && nearly(a.foreground, b.foreground) &&
                        nearly(a.background, b.background);
            if (!same && ++count <= 8) {
                char line[160];
                std::snprintf(
                    line, sizeof line, "row %d col %d: want %d %06X/%06X, see %d %06X/%06X\n", row,
                    col, b.glyph, b.foreground, b.background, a.glyph, a.foreground, a.background);
                report += line;
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " cells differ\n" + report;
}

struct LargeScreenTest : e2e::GameE2eTest {
    e2e::XSession plain;  // the same game on a screen of the picture's own size

    void SetUp() override {
        session.screenWidth = 1024;
        session.screenHeight = 768;
        GameE2eTest::SetUp();
    }
    void TearDown() override {
        e2e::stopSession(plain);
        GameE2eTest::TearDown();
    }
};

TEST_F(LargeScreenTest, TheTitleScreenFills1024By768AsItShowsOn800By600) {
    ASSERT_TRUE(e2e::startXvfb(plain)) << plain.failure;
    ASSERT_TRUE(e2e::startProgram(plain, GLYPHCAVE_BINARY, {}, work.folder.string()))
        << plain.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(plain)) << plain.failure;
    std::vector<uint32_t> wanted;
    ASSERT_TRUE(e2e::waitForScreen(
        plain, [](const uint32_t* p) { return highlighted(p, MENU_PLAY); }, wanted))
        << plain.failure;

    startGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    EXPECT_EQ(differences(screen, wanted), "") << test::pageText(screen.data());

    // To a window and back: full screen again fills the screen.
    for (int toggle = 0; toggle < 2; ++toggle) {
        press("alt+Return");
    }
    // Each switch maps the window anew, and with no window manager the keyboard focus may stay
    // behind on the old mapping when the machine is busy: a Space sent then reaches nobody. So
    // the focus is given again before the Space, and once more if the menu did not move.
    auto loadHighlighted = [](const uint32_t* p) { return highlighted(p, MENU_LOAD); };
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
        press("space");
        moved = e2e::waitForScreen(session, loadHighlighted, screen, 10);
    }
    waitFor("LOAD MAP highlighted", loadHighlighted);
    ASSERT_TRUE(e2e::pressKey(plain, "space")) << plain.failure;
    ASSERT_TRUE(e2e::waitForScreen(
        plain, [](const uint32_t* p) { return highlighted(p, MENU_LOAD); }, wanted))
        << plain.failure;
    EXPECT_EQ(differences(screen, wanted), "") << test::pageText(screen.data());
}

}  // namespace
}  // namespace glyphcave
