// The picture reader and drawArt on any file: the buffer holds exactly what the text rules
// give, and every print of the drawing, and any print after it, leaves the cursor on the grid.
#include <cstring>

#include "fuzz_support.h"
#include "game_reset.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

// The picture format's own rule, kept apart from loadArt: CR LF reads as LF, 26 ends the data,
// at most 3600 bytes, the rest 0.
void expectedPicture(const uint8_t* data, size_t size, uint8_t (&glyphs)[ART_BYTES]) {
    std::memset(glyphs, 0, sizeof glyphs);
    size_t out = 0;
    for (size_t i = 0; i < size && out < ART_BYTES; ++i) {
        if (data[i] == 26) {
            break;
        }
        if (data[i] == 13 && i + 1 < size && data[i + 1] == 10) {
            continue;
        }
        glyphs[out++] = data[i];
    }
}

// Where the cursor stands when drawArt begins: anywhere, or in the state a print into the last
// cell leaves (the scroll held back for the next print).
void placeCursor(uint8_t how) {
    switch (how % 4) {
        case 0:
            break;
        case 1:
            locate(SCREEN_ROWS, SCREEN_COLUMNS);
            printGlyph('X', END_NONE);
            break;
        case 2:
            locate(1 + how / 4 % SCREEN_ROWS, 1 + how % SCREEN_COLUMNS);
            break;
        case 3:
            printText(std::string(how, '\n'), END_LINE);
            break;
    }
}

// Prints from the rest of the input: texts with every ending, glyphs, numbers and any locate.
void printAfterDrawing(FuzzInput& input) {
    for (int step = 0; step < 16 && inputLeft(input); ++step) {
        uint8_t op = takeByte(input);
        PrintEnd end = static_cast<PrintEnd>(op / 8 % 3);
        switch (op % 8) {
            case 0:
            case 1:
                printText(takeBytes(input, takeByte(input) % 200), end);
                break;
            case 2:
                printGlyph(takeByte(input), end);
                break;
            case 3: {
                int row = static_cast<int8_t>(takeByte(input));
                int col = static_cast<int8_t>(takeByte(input));
                locate(row, col);
                break;
            }
            case 4:
                printUnsigned(takeByte(input), end);
                break;
            case 5: {
                int32_t value = 0;
                for (int i = 0; i < 4; ++i) {
                    value =
                        static_cast<int32_t>(static_cast<uint32_t>(value) << 8 | takeByte(input));
                }
                printSigned(value, end);
                break;
            }
            case 6:
                carryOutPendingScroll();
                break;
            case 7:
                clearScreen();
                break;
        }
        checkCursor("a print after drawArt");
    }
}

bool sameCursor(const TextScreen& a, const TextScreen& b) {
    return a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol &&
           a.pendingScroll == b.pendingScroll && a.rowsScrolled == b.rowsScrolled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::resetShell();
    FuzzInput input = fuzzInput(data, size);
    uint8_t setup = takeByte(input);
    const uint8_t* file = data + input.at;
    size_t fileSize = size - input.at;

    static uint8_t expected[ART_BYTES];
    expectedPicture(file, fileSize, expected);
    const std::string path = scratchPath("picture.asc");
    writeScratchFile(path, file, fileSize);
    loadArt(path);
    check(std::memcmp(titleArt.glyphs, expected, ART_BYTES) == 0,
          "the picture holds the file's bytes by the text rules", "loadArt");

    // A file that is missing or is a folder leaves the picture as it was.
    loadArt(scratchPath("missing.asc"));
    loadArt(scratchPath(""));
    check(std::memcmp(titleArt.glyphs, expected, ART_BYTES) == 0,
          "a file that cannot be read keeps the picture", "loadArt");

    // Page 1 is the last page in memory, so a glyph drawn below the grid runs off the array.
    setPages(setup & 4 ? 0 : 1, 0);
    placeCursor(setup >> 3);
    checkCursor("before drawArt");
    const TextScreen start = textScreen;
    drawArt();
    checkCursor("drawArt");

    // The same prints once more one by one, to see the cursor after each of them.
    const TextScreen end = textScreen;
    textScreen = start;
    for (int col = 1; col <= ART_COLUMNS; ++col) {
        for (int row = 1; row <= ART_ROWS; ++row) {
            locate(row, col);
            printGlyph(titleArt.glyphs[row - 1][col - 1], END_LINE);
            checkCursor("a print of drawArt");
        }
    }
    check(sameCursor(end, textScreen),
          "drawArt draws column by column, each glyph with a line break", "drawArt");

    printAfterDrawing(input);
    return 0;
}
