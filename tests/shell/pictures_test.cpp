#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/colours.h"
#include "support/not_under_node.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

namespace fs = std::filesystem;
using test::cellShows;

// A picture byte that is none of 7, 8, 9, 10, 13 and 26, different from its neighbours.
uint8_t plainByte(int offset) {
    // The values run from 32 to 231 and repeat after 200 bytes, which is two picture rows.
    // Neighbouring rows therefore differ, and a picture shifted by one row shows.
    auto byte = static_cast<uint8_t>(32 + offset % 200);
    return byte == 26 ? 27 : byte;
}

std::vector<uint8_t> plainPicture(size_t size = ART_BYTES) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = plainByte(static_cast<int>(i));
    }
    return bytes;
}

struct PicturesTest : test::ShellTest {
    test::WorkFolder work;
    fs::path folder;
    void SetUp() override {
        ShellTest::SetUp();
        work.make();
        folder = work.folder;
    }
    void TearDown() override { work.leave(); }

    std::string write(const std::vector<uint8_t>& bytes, const std::string& name = "art.asc") {
        std::string path = (folder / name).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it. Binary mode keeps bytes such as 13, 10 and 26 as given.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static std::vector<uint8_t> buffer() {
        const uint8_t* start = &titleArt.glyphs[0][0];
        return std::vector<uint8_t>(start, start + ART_BYTES);
    }
};

// The expected bytes stand for the whole buffer, so each case makes them ART_BYTES long, with the
// zeros at the end included.
struct LoadCase {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint8_t> loaded;
};

TEST_F(PicturesTest, LoadReadsTheFileAsText) {
    std::vector<uint8_t> plain = plainPicture();
    std::vector<LoadCase> cases;
    cases.push_back({"plain", plain, plain});

    std::vector<uint8_t> crlf = plain;
    crlf[100] = 13;
    crlf[101] = 10;
    // The pair at offsets 100 and 101 becomes the one byte at 100, so the file's byte 102 is read
    // to 101 and all after it follow.
    std::vector<uint8_t> shifted(plain.begin(), plain.begin() + 100);
    shifted.push_back(10);
    shifted.insert(shifted.end(), plain.begin() + 102, plain.end());
    shifted.push_back(0);  // one byte short: row 36, column 100 gets 0
    cases.push_back({"CR LF reads as LF", crlf, shifted});

    std::vector<uint8_t> lone = plain;
    lone[5] = 13;
    lone[6] = 13;
    lone[7] = 10;  // CR, then CR LF: 13 and 10
    std::vector<uint8_t> loneRead(plain.begin(), plain.begin() + 5);
    loneRead.insert(loneRead.end(), {13, 10});
    loneRead.insert(loneRead.end(), plain.begin() + 8, plain.end());
    loneRead.push_back(0);
    cases.push_back({"a lone CR stays", lone, loneRead});

    std::vector<uint8_t> stop = plain;
    stop[500] = 26;
    // Byte 26 is not stored itself: offset 500 already holds 0, though plain bytes follow it in
    // the file.
    std::vector<uint8_t> stopRead(plain.begin(), plain.begin() + 500);
    stopRead.resize(ART_BYTES, 0);
    cases.push_back({"byte 26 ends the data", stop, stopRead});

    std::vector<uint8_t> half = plainPicture(1800);
    std::vector<uint8_t> halfRead = half;
    halfRead.resize(ART_BYTES, 0);
    cases.push_back({"a short file fills with 0", half, halfRead});
    cases.push_back({"an empty file is all 0", {}, std::vector<uint8_t>(ART_BYTES, 0)});

    std::vector<uint8_t> longer = plainPicture(5000);
    cases.push_back({"bytes after 3600 are ignored", longer, plain});

    // The limit counts bytes after the line breaks are joined, not bytes of the file. These 3605
    // pairs fill all 3600 places; stopping after 3600 file bytes would give only 1800 line feeds.
    std::vector<uint8_t> pairs;
    for (int i = 0; i < ART_BYTES + 5; ++i) {
        pairs.insert(pairs.end(), {13, 10});
    }
    cases.push_back(
        {"3600 line breaks from 7210 bytes", pairs, std::vector<uint8_t>(ART_BYTES, 10)});

    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetTitleArtForTest();
        // The pattern shows that the zeros after a short file are written by the load, not left
        // from a cleared buffer.
        std::memset(titleArt.glyphs, 0x55, sizeof titleArt.glyphs);
        loadArt(write(c.file));
        EXPECT_EQ(buffer(), c.loaded);
    }
}

TEST_F(PicturesTest, WhatCannotBeReadLeavesTheBufferAsItWas) {
    NOT_UNDER_NODE("a named pipe");
    std::vector<uint8_t> plain = plainPicture();
    loadArt(write(plain));
    fs::create_directory(folder / "folder.asc");
    std::string pipe = (folder / "pipe.asc").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string paths[] = {(folder / "missing.asc").string(),
                                 (folder / "folder.asc").string(), pipe, ""};
    for (const std::string& path : paths) {
        loadArt(path);  // a pipe without a writer must not stall the game
        EXPECT_EQ(buffer(), plain) << path;
    }
    EXPECT_FALSE(fs::exists(folder / "missing.asc"));
}

// drawArt on a blue screen in white on black: a painted cell has a black background.
struct DrawArtTest : PicturesTest {
    // The picture must hold at least ART_BYTES, as that many are copied whatever its size. Blue
    // has to be current when the screen is cleared and black when the picture is drawn, or painted
    // and untouched cells would look alike.
    void draw(const std::vector<uint8_t>& picture) {
        std::memcpy(titleArt.glyphs, picture.data(), ART_BYTES);
        setPages(0, 0);
        setColor(WHITE, BLUE);
        clearScreen();
        setColor(WHITE, BLACK);
        drawArt();
    }
    // Rows and columns count from 1, as for locate: row 2, column 3 is byte 102.
    static uint8_t at(const std::vector<uint8_t>& picture, int row, int col) {
        return picture[(row - 1) * ART_COLUMNS + col - 1];
    }
};

TEST_F(DrawArtTest, ThePictureStandsOneRowUp) {
    std::vector<uint8_t> picture = plainPicture();
    // The scroll comes with the last cell, row 36, column 100. It pushes picture row 1 off the top
    // and leaves rows 2 to 36 in screen rows 1 to 35.
    draw(picture);
    for (int row = 1; row <= 35; ++row) {
        for (int col = 1; col <= 100; ++col) {
            ASSERT_TRUE(cellShows(page(0), row, col, at(picture, row + 1, col), WHITE, BLACK))
                << row << "," << col;
        }
    }
    // Row 36 keeps what row 37 held before; the scroll fills row 37 in the current background.
    for (int col = 1; col <= 100; ++col) {
        ASSERT_TRUE(cellShows(page(0), 36, col, ' ', WHITE, BLUE)) << col;
        ASSERT_TRUE(cellShows(page(0), 37, col, ' ', WHITE, BLACK)) << col;
    }
    EXPECT_EQ(textScreen.cursorRow, 37);
    EXPECT_EQ(textScreen.cursorCol, 1);
}

TEST_F(DrawArtTest, AShortPictureShowsGlyphZeroBelowItsEnd) {
    // These 1800 bytes are 18 picture rows. The last of them stands in screen row 17, and the
    // zeros filled in by the load begin in row 18.
    loadArt(write(plainPicture(1800)));
    // The loaded bytes are copied out first because draw() copies its argument into
    // titleArt.glyphs, and memcpy must not be given overlapping memory.
    std::vector<uint8_t> picture(&titleArt.glyphs[0][0], &titleArt.glyphs[0][0] + ART_BYTES);
    draw(picture);
    EXPECT_TRUE(cellShows(page(0), 17, 50, at(picture, 18, 50), WHITE, BLACK));
    for (int row = 18; row <= 35; ++row) {
        EXPECT_TRUE(cellShows(page(0), row, 50, 0, WHITE, BLACK)) << row;
    }
}

TEST_F(DrawArtTest, ControlCodeCellsAreNotPainted) {
    std::vector<uint8_t> picture = plainPicture();
    // The codes go into column 10 of picture rows 5 to 9, so after the scroll their cells are in
    // screen rows 4 to 8.
    picture[(5 - 1) * 100 + 10 - 1] = 7;
    picture[(6 - 1) * 100 + 10 - 1] = 8;
    picture[(7 - 1) * 100 + 10 - 1] = 10;
    picture[(8 - 1) * 100 + 10 - 1] = 13;
    picture[(9 - 1) * 100 + 10 - 1] = 9;  // paints a blank, then its neighbours paint over
    draw(picture);
    EXPECT_EQ(headless::beepCount(), 1);
    // Still blue, these four cells were never printed on: codes 7, 8, 10 and 13 act without
    // painting.
    for (int row = 4; row <= 7; ++row) {
        EXPECT_TRUE(cellShows(page(0), row, 10, ' ', WHITE, BLUE)) << row;
    }
    EXPECT_TRUE(cellShows(page(0), 8, 10, ' ', WHITE, BLACK));
    EXPECT_TRUE(cellShows(page(0), 8, 11, at(picture, 9, 11), WHITE, BLACK));
    EXPECT_TRUE(cellShows(page(0), 3, 10, at(picture, 4, 10), WHITE, BLACK));
}

struct ExtraScrollCase {
    const char* name;
    int col;  // of the control code in picture row 36
    uint8_t code;
    bool scrolls;  // once more, in the middle of the drawing
};

TEST_F(DrawArtTest, ControlCodesInTheLastRowCanScrollInTheMiddle) {
    // A line feed, or a tab that runs past column 100, already moves down to row 37, and the line
    // end printed after it then scrolls. A tab fills up to a multiple of 8: from column 97 it
    // would reach 104 and wraps, while from column 96 it fills that one cell and stays in the row.
    const ExtraScrollCase cases[] = {
        {"line feed", 50, 10, true},
        {"tab from column 97", 97, 9, true},
        {"tab in column 100, the last cell anyway", 100, 9, false},
        {"tab from column 96", 96, 9, false},
        {"carriage return", 50, 13, false},
    };
    for (const ExtraScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetShell();
        std::vector<uint8_t> picture = plainPicture();
        picture[35 * 100 + c.col - 1] = c.code;
        draw(picture);
        // Columns drawn after the code stand one row up; those before it, two when it scrolled.
        int lateCol = std::min(c.col + 4, 100);
        int earlyCol = c.col - 10;
        EXPECT_TRUE(cellShows(page(0), 1, earlyCol, at(picture, c.scrolls ? 3 : 2, earlyCol), WHITE,
                              BLACK));
        // A code in column 100 has no column drawn after it, so there is nothing to check. From
        // column 97 the limit of 100 still leaves a later column.
        if (lateCol > c.col) {
            EXPECT_TRUE(cellShows(page(0), 1, lateCol, at(picture, 2, lateCol), WHITE, BLACK));
        }
    }
}

// drawArt may paint row after row where that cannot be told apart from the column order its
// prints are made in; random pictures with control codes, on random screens, must come out the
// same as the column order made literally.
TEST_F(DrawArtTest, DrawingRowByRowMatchesTheColumnOrder) {
    // The fixed seed gives the same 300 rounds in every run, so a failing round can be repeated.
    // The shift drops the low bits, which repeat quickly in a generator of this kind, and next(n)
    // gives 0 to n - 1.
    uint32_t seed = 5;
    auto next = [&seed](uint32_t n) { return ((seed = seed * 1664525u + 1013904223u) >> 8) % n; };
    const uint8_t controls[] = {7, 8, 9, 10, 13};
    struct Outcome {
        std::vector<uint32_t> page;
        TextScreen screen;
        int beeps;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> picture = plainPicture();
        uint32_t controlsPerRow = next(4);  // none at all in some pictures
        for (int row = 1; row <= ART_ROWS; ++row) {
            for (uint32_t k = next(controlsPerRow + 1); k > 0; --k) {
                picture[(row - 1) * ART_COLUMNS + next(ART_COLUMNS)] = controls[next(5)];
            }
        }
        // Offsets 92 to 99 are columns 93 to 100, around the place from which a tab wraps.
        if (next(3) == 0) {  // the last row's end, where a code may scroll in the middle
            picture[(ART_ROWS - 1) * ART_COLUMNS + 92 + next(8)] = controls[next(5)];
        }
        // Both runs start their own generator from this value, so they prepare the same page, text
        // and colours and differ only in how the picture is drawn.
        uint32_t screenSeed = seed;
        auto run = [&](bool literally) {
            test::resetShell();
            uint32_t own = screenSeed;
            auto draw = [&own](uint32_t n) { return ((own = own * 22695477u + 1u) >> 8) % n; };
            setPages(static_cast<int>(draw(2)), 0);
            setColor(0x0000FF, 0x00FF00);
            for (int k = 0; k < 20; ++k) {
                locate(static_cast<int>(draw(37)) + 1, static_cast<int>(draw(100)) + 1);
                printText(std::string(draw(300), 'o'), END_NONE);  // may leave a scroll pending
            }
            setColor(0xFFFFFF, draw(2) ? 0x000000 : 0x800000);
            std::memcpy(titleArt.glyphs, picture.data(), ART_BYTES);
            if (literally) {
                // Columns go outside and rows inside. Each print starts from its own located cell,
                // so a code's cursor move does not reach the next glyph, but a scroll it causes
                // moves everything drawn so far.
                for (int col = 1; col <= ART_COLUMNS; ++col) {
                    for (int row = 1; row <= ART_ROWS; ++row) {
                        locate(row, col);
                        printGlyph(titleArt.glyphs[row - 1][col - 1], END_LINE);
                    }
                }
            } else {
                drawArt();
            }
            // The prints went to page 0 or 1 by chance, so the work page is the one to compare.
            // Its pixels are copied because the next run paints over them.
            const uint32_t* work = page(textScreen.workPage);
            return Outcome{{work, work + SURFACE_PIXELS}, textScreen, headless::beepCount()};
        };
        Outcome literal = run(true);
        Outcome drawn = run(false);
        // Comparing inside the assertion keeps two pages of pixels out of a failure message.
        ASSERT_TRUE(drawn.page == literal.page);
        EXPECT_EQ(drawn.screen.cursorRow, literal.screen.cursorRow);
        EXPECT_EQ(drawn.screen.cursorCol, literal.screen.cursorCol);
        EXPECT_EQ(drawn.screen.pendingScroll, literal.screen.pendingScroll);
        EXPECT_EQ(drawn.screen.rowsScrolled, literal.screen.rowsScrolled);
        EXPECT_EQ(drawn.beeps, literal.beeps);
    }
}

}  // namespace
}  // namespace glyphcave
