// The platform check under Xvfb: what the real backend shows, cell by cell, and what real key
// presses and releases become.
#include <signal.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "shell/colours.h"
#include "shell/pictures.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

const std::string PICTURE = std::string(TEST_SOURCE_DIR) + "/fixtures/check_picture.asc";

constexpr uint32_t PICTURE_FG = 0x55FF55;
constexpr uint32_t PICTURE_BG = 0x000080;

struct ExpectedCell {
    int glyph;
    uint32_t foreground;
    uint32_t background;
};

// What the check program draws: the picture shifted up a row by drawArt's last line break, the
// texts over it, and the three rows of keys.
struct ExpectedScreen {
    ExpectedCell cells[37][100];

    ExpectedScreen() {
        resetTitleArtForTest();
        loadArt(PICTURE);
        for (int row = 1; row <= 37; ++row) {
            for (int col = 1; col <= 100; ++col) {
                int glyph = row <= 35 ? titleArt.glyphs[row][col - 1] : ' ';
                cells[row - 1][col - 1] = {glyph, PICTURE_FG, PICTURE_BG};
            }
        }
        // Zones start at columns 15, 29, 43 and 57; printSigned gives 7 a leading blank.
        std::string zones = "END_NONE+" + std::string(5, ' ') + "ZONE" + std::string(10, ' ') +
                            "-12" + std::string(11, ' ') + " 7" + std::string(12, ' ') + "255";
        put(27, 1, zones, 0xFFFF55, 0xAA0000);
        put(28, 1, "TAB     BEL!", 0x55FFFF, 0xAA0000);
        int row = 29;
        int col = 1;
        for (int code = 0; code < 256; ++code) {
            if (code == 7 || code == 8 || code == 9 || code == 10 || code == 13) {
                continue;
            }
            cells[row - 1][col - 1] = {code, WHITE, 0x202020};
            if (++col > 100) {
                col = 1;
                ++row;
            }
        }
        cells[row - 1][col - 1] = {1, WHITE, 0x202020};
        put(32, 90, "Z", 0xFF55FF, BLACK);
        put(33, 1, "NEXT", 0xFF55FF, BLACK);
        put(33, 20, "LOCATE!", 0xFF55FF, BLACK);
        keys("", "", "");
    }

    void put(int row, int col, const std::string& text, uint32_t fg, uint32_t bg) {
        for (char c : text) {
            cells[row - 1][col++ - 1] = {static_cast<uint8_t>(c), fg, bg};
        }
    }

    void keys(const std::string& held, const std::string& typed, const std::string& entries) {
        std::string rows[3] = {"HELD" + held, "TYPED " + typed, "KEYS" + entries};
        for (int i = 0; i < 3; ++i) {
            rows[i].resize(i == 2 ? 99 : 100, ' ');
            put(35 + i, 1, rows[i], WHITE, BLACK);
        }
    }
};

// Every cell against the expectation, pixel for pixel; the first differences for the message.
std::string differences(const uint32_t* pixels, const ExpectedScreen& expected) {
    std::string report;
    int count = 0;
    for (int row = 1; row <= 37; ++row) {
        for (int col = 1; col <= 100; ++col) {
            const ExpectedCell& cell = expected.cells[row - 1][col - 1];
            if (test::cellShows(pixels, row, col, static_cast<uint8_t>(cell.glyph), cell.foreground,
                                cell.background)) {
                continue;
            }
            if (++count <= 8) {
                test::Cell seen = test::readCell(pixels, row, col);
                char line[160];
                std::snprintf(line, sizeof line,
                              "row %d col %d: want %d %06X/%06X, see %d %06X/%06X\n", row, col,
                              cell.glyph, cell.foreground, cell.background, seen.glyph,
                              seen.foreground, seen.background);
                report += line;
            }
        }
    }
    for (int y = 37 * 16; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (test::pixelAt(pixels, x, y) != PICTURE_BG) {
                return report + "the stripe below row 37 is not the picture's background\n";
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " cells differ\n" + report;
}

std::string rowShown(const uint32_t* pixels, int row) {
    std::string text = test::rowText(pixels, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

struct PlatformCheckTest : e2e::XvfbTest {
    std::vector<uint32_t> screen;

    void SetUp() override {
        e2e::XvfbTest::SetUp();
        ASSERT_TRUE(e2e::startProgram(session, PLATFORM_CHECK, {PICTURE}, TEST_SOURCE_DIR))
            << session.failure;
        ASSERT_TRUE(waitForRow(35, "HELD"));
    }

    bool waitForRow(int row, const std::string& text) {
        bool shown = e2e::waitForScreen(
            session, [&](const uint32_t* p) { return rowShown(p, row) == text; }, screen);
        if (!shown) {
            ADD_FAILURE() << "row " << row << " never showed \"" << text << "\"; it shows \""
                          << rowShown(screen.data(), row) << "\": " << session.failure;
        }
        return shown;
    }

    void endWithEscape() {
        ASSERT_TRUE(e2e::pressKey(session, "Escape")) << session.failure;
        EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
    }
};

TEST_F(PlatformCheckTest, ShowsThePictureTextsAndGlyphsCellByCell) {
    ExpectedScreen expected;
    EXPECT_EQ(differences(screen.data(), expected), "");
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    endWithEscape();
}

struct KeyCase {
    const char* key;    // as xdotool sends it
    const char* held;   // the held scan codes while it is down
    const char* typed;  // the typed entries it adds
};

// The check beeps as it starts (its texts hold byte 7). Without a sound card the sound system
// complains at length; none of it reaches the terminal.
TEST_F(PlatformCheckTest, TheBeepSaysNothingOnTheTerminal) {
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    endWithEscape();
    EXPECT_EQ(e2e::programOutput(session), "");
}

TEST_F(PlatformCheckTest, KeysAreHeldByScanCodeAndTypedAsCodePage437) {
    // The keypad goes by X keycode (80 is keypad 8, 83 keypad 4, 91 its point, 104 its Enter).
    // clang-format off
    const KeyCase cases[] = {
        {"a", " 30", " 97"},
        {"shift+b", " 42 48", " 66"},
        {"space", " 57", " 32"},
        {"Return", " 28", " 13"},
        {"104", " 28", " 13"},
        {"BackSpace", " 14", " 8"},
        {"Tab", " 15", " 9"},
        {"Up", " 72", " 255:72"},
        {"Down", " 80", " 255:80"},
        {"Left", " 75", " 255:75"},
        {"Right", " 77", " 255:77"},
        {"Home", " 71", " 255:71"},
        {"End", " 79", " 255:79"},
        {"Delete", " 83", " 255:83"},
        {"F1", " 59", " 255:59"},
        {"F12", " 88", " 255:88"},
        {"Prior", " 73", " 255:73"},
        {"Next", " 81", " 255:81"},
        {"Pause", " 84", " 255:84"},
        {"ctrl+c", " 29 46", " 255:46"},  // Ctrl and a letter: a key, no text
        {"ctrl+shift+z", " 29 42 44", " 255:44"},
        {"80", " 72", " 255:72"},    // Num Lock off: the keypad's arrows are arrows
        {"83", " 75", " 255:75"},
        {"91", " 83", " 255:83"},
        {"Shift_L", " 42", ""},      // a modifier alone types nothing
        {"eacute", "", " 130"},      // text input, turned into code page 437
        {"EuroSign", "", ""},        // no code page 437 byte: dropped
        {"udiaeresis", "", " 129"},
        {"Num_Lock", " 69", ""},
        {"80", " 72", " 56"},        // Num Lock on: a digit, still held as the up arrow
        {"104", " 28", " 13"},
        {"Num_Lock", " 69", ""},
    };
    // clang-format on
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    std::vector<std::string> entries;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(e2e::keyDown(session, c.key)) << session.failure;
        if (*c.held) {
            ASSERT_TRUE(waitForRow(35, std::string("HELD") + c.held));
        }
        ASSERT_TRUE(e2e::keyUp(session, c.key)) << session.failure;
        if (*c.typed) {
            entries.push_back(c.typed);
        }
        std::string shown;
        for (size_t i = entries.size() > 12 ? entries.size() - 12 : 0; i < entries.size(); ++i) {
            shown += entries[i];
        }
        ASSERT_TRUE(waitForRow(37, "KEYS" + shown));
        ASSERT_TRUE(waitForRow(35, "HELD"));
    }
    EXPECT_EQ(rowShown(screen.data(), 36), "TYPED aB éü8");
    endWithEscape();
}

TEST_F(PlatformCheckTest, MouseButtonsMovesAndWheelArriveInCells) {
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    // Full screen on an 800 x 600 screen: a cell is 8 x 16 screen pixels.
    const std::vector<std::vector<std::string>> steps = {
        {"mousemove", "100", "40"},
        {"mousedown", "1"},
        {"mousemove", "200", "80"},
        {"mouseup", "1"},
        {"click", "4"},
        {"click", "5"},
        {"mousemove", "799", "599"},
        {"click", "3"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(e2e::mouseAction(session, step)) << session.failure;
    }
    ASSERT_TRUE(waitForRow(34,
                           "MOUSE D1@3,13 M1@6,26 U1@6,26 W+1@6,26 W-1@6,26 D3@37,100 "
                           "U3@37,100"));
    endWithEscape();
}

TEST_F(PlatformCheckTest, AltEnterSwitchesModeAndReachesNoKey) {
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    for (int toggle = 0; toggle < 2; ++toggle) {
        ASSERT_TRUE(e2e::keyDown(session, "alt+Return")) << session.failure;
        ASSERT_TRUE(waitForRow(35, "HELD 56"));
        ASSERT_TRUE(e2e::keyUp(session, "alt+Return")) << session.failure;
        ASSERT_TRUE(waitForRow(35, "HELD"));
    }
    ASSERT_TRUE(e2e::pressKey(session, "x")) << session.failure;
    ASSERT_TRUE(waitForRow(37, "KEYS 120"));
    ExpectedScreen expected;
    expected.keys("", "x", " 120");
    EXPECT_EQ(differences(screen.data(), expected), "");
    endWithEscape();
}

TEST_F(PlatformCheckTest, LosingFocusReleasesHeldKeys) {
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    ASSERT_TRUE(e2e::keyDown(session, "Left")) << session.failure;
    ASSERT_TRUE(waitForRow(35, "HELD 75"));
    ASSERT_TRUE(e2e::takeFocusAway(session)) << session.failure;
    // Released elsewhere: the program never hears of it.
    ASSERT_TRUE(e2e::keyUp(session, "Left")) << session.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    ASSERT_TRUE(waitForRow(35, "HELD"));
    ASSERT_TRUE(e2e::pressKey(session, "b")) << session.failure;
    ASSERT_TRUE(waitForRow(37, "KEYS 255:75 98"));
    endWithEscape();
}

TEST_F(PlatformCheckTest, AHeldKeyRepeatsItsTypedEntryOnly) {
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    ASSERT_TRUE(e2e::keyDown(session, "Right")) << session.failure;
    ASSERT_TRUE(waitForRow(35, "HELD 77"));
    // Only typed entries of the right arrow, three or more of them.
    auto repeated = [](const uint32_t* p) {
        std::string keys = rowShown(p, 37);
        std::string same = "KEYS";
        while (same.size() < keys.size()) {
            same += " 255:77";
        }
        return keys == same && keys.size() >= 4 + 3 * 7;
    };
    ASSERT_TRUE(e2e::waitForScreen(session, repeated, screen)) << session.failure;
    ASSERT_TRUE(e2e::keyUp(session, "Right")) << session.failure;
    ASSERT_TRUE(waitForRow(35, "HELD"));
    endWithEscape();
}

TEST_F(PlatformCheckTest, TheDesktopsQuitRequestEndsWithStatusZero) {
    e2e::signalProgram(session, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
}

}  // namespace
}  // namespace glyphcave
