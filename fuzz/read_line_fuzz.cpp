// readLine on any sequence of typed keys, held keys, focus losses and pauses: every line comes
// back as the editing rules make it, shows on the page as typed, the cursor stays on the grid,
// an entry without Enter ends only at the deadline, and no key stays held after its release.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "game_reset.h"
#include "platform/headless/headless.h"
#include "shell/font.h"
#include "shell/keyboard.h"
#include "shell/line_editor.h"
#include "shell/text_screen.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

constexpr size_t LONGEST_LINE = 6000;       // past the whole grid, so the entry scrolls
constexpr size_t MOST_TYPED_BYTES = 30000;  // well inside the typed-key queue
constexpr size_t MOST_LINES = 16;

// The line editor's rules, kept apart from readLine.
struct LineModel {
    std::string line;
    size_t at = 0;
    size_t widest = 1;  // most cells the line and the blank after it ever took
    int beeps = 0;
    std::vector<std::string> lines;
    std::vector<size_t> widths;
    std::vector<int> lineBeeps;
    bool held[SCAN_CODES] = {};
    size_t typedBytes = 0;
};

void insert(LineModel& model, size_t count, char byte) {
    model.line.insert(model.at, count, byte);
    model.at += count;
}

void typeByte(LineModel& model, uint8_t byte) {
    ++model.typedBytes;
    if (byte == 13 || byte == 10) {
        model.lines.push_back(model.line);
        model.widths.push_back(model.widest);
        model.lineBeeps.push_back(model.beeps);
        model.line.clear();
        model.at = 0;
        model.widest = 1;
        model.beeps = 0;
        return;
    }
    if (byte == 8 && model.at > 0) {
        model.line.erase(--model.at, 1);
    } else if (byte == 27) {
        model.line.clear();
        model.at = 0;
    } else if (byte == 9) {
        insert(model, TAB_WIDTH - model.at % TAB_WIDTH, ' ');
    } else if (byte >= 32) {
        insert(model, 1, static_cast<char>(byte));
    }
    model.widest = std::max(model.widest, model.line.size() + 1);
}

void typeKey(LineModel& model, uint8_t scanCode) {
    model.typedBytes += 2;
    size_t& at = model.at;
    switch (scanCode) {
        case KEY_LEFT:
            at = at > 0 ? at - 1 : 0;
            break;
        case KEY_RIGHT:
            at = std::min(at + 1, model.line.size());
            break;
        case KEY_HOME:
            at = 0;
            break;
        case KEY_END:
            at = model.line.size();
            break;
        case KEY_UP:
            at = at >= SCREEN_COLUMNS ? at - SCREEN_COLUMNS : at;
            break;
        case KEY_DOWN:
            at = at + SCREEN_COLUMNS <= model.line.size() ? at + SCREEN_COLUMNS : at;
            break;
        case KEY_DELETE:
            if (at < model.line.size()) {
                model.line.erase(at, 1);
            } else {
                ++model.beeps;
            }
            break;
        default:
            break;
    }
}

bool wouldGrow(const LineModel& model, size_t count) {
    return model.line.size() + count > LONGEST_LINE || model.typedBytes + count > MOST_TYPED_BYTES;
}

constexpr uint8_t EDITING_KEYS[] = {KEY_LEFT,   KEY_RIGHT, KEY_HOME,   KEY_END,
                                    KEY_UP,     KEY_DOWN,  KEY_DELETE, KEY_BACKSPACE,
                                    KEY_ESCAPE, KEY_TAB,   KEY_ENTER,  KEY_SPACE};
constexpr uint8_t CONTROL_BYTES[] = {8, 9, 27, 13, 10, 7, 0, 31};

// Turns the input into queued key events and feeds the same keys to the model; returns the
// time of the last event.
double queueKeys(FuzzInput& input, LineModel& model) {
    double at = 0;
    while (inputLeft(input)) {
        uint8_t op = takeByte(input);
        KeyEvent event{};
        switch (op % 16) {
            case 0:
            case 1:
            case 2:
            case 3: {
                uint8_t byte = takeByte(input);
                bool ends = byte == 13 || byte == 10;
                if (ends ? model.lines.size() >= MOST_LINES : wouldGrow(model, 8)) {
                    break;
                }
                headless::queueTypedByte(byte, at);
                typeByte(model, byte);
                break;
            }
            case 4:
            case 5: {
                uint8_t byte = 32 + takeBelow(input, 224);
                if (!wouldGrow(model, 1)) {
                    headless::queueTypedByte(byte, at);
                    typeByte(model, byte);
                }
                break;
            }
            case 6: {
                uint8_t selector = takeByte(input);
                uint8_t key = selector < 192 ? EDITING_KEYS[selector % std::size(EDITING_KEYS)]
                                             : selector % SCAN_CODES;
                if (!wouldGrow(model, 2)) {
                    headless::queueTypedKey(key, at);
                    typeKey(model, key);
                }
                break;
            }
            case 7: {
                uint8_t byte = CONTROL_BYTES[takeBelow(input, std::size(CONTROL_BYTES))];
                bool ends = byte == 13 || byte == 10;
                if (ends ? model.lines.size() >= MOST_LINES : wouldGrow(model, 8)) {
                    break;
                }
                headless::queueTypedByte(byte, at);
                typeByte(model, byte);
                break;
            }
            case 8: {
                // A held key repeating: many bytes at once, as auto-repeat sends them.
                uint8_t byte = takeByte(input);
                int count = 1 + takeByte(input);
                bool ends = byte == 13 || byte == 10;
                for (int i = 0; i < count && !ends && !wouldGrow(model, 8); ++i) {
                    headless::queueTypedByte(byte, at);
                    typeByte(model, byte);
                }
                break;
            }
            case 9:
                event = {KeyEventKind::KEY_DOWN,
                         static_cast<uint8_t>(takeByte(input) % SCAN_CODES)};
                headless::queueEvent(event, at);
                model.held[event.code] = true;
                break;
            case 10:
                event = {KeyEventKind::KEY_UP, static_cast<uint8_t>(takeByte(input) % SCAN_CODES)};
                headless::queueEvent(event, at);
                model.held[event.code] = false;
                break;
            case 11:
                headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, at);
                std::fill(std::begin(model.held), std::end(model.held), false);
                break;
            case 12:
            case 13:
            case 14:
                at += takeByte(input) * 0.001;
                break;
            case 15:
                at += takeByte(input) * 0.01;
                break;
        }
    }
    return at;
}

// Whether the cell shows the glyph in the current colours; the bottom pixel row is left out
// where the insertion mark may stand.
bool cellHolds(long offset, uint8_t glyph, bool withBottomRow) {
    int row = static_cast<int>(offset / SCREEN_COLUMNS);
    int col = static_cast<int>(offset % SCREEN_COLUMNS);
    const uint32_t* page = pagePicture(textScreen.workPage);
    int rows = withBottomRow ? CELL_HEIGHT : CELL_HEIGHT - 1;
    for (int y = 0; y < rows; ++y) {
        const uint32_t* pixel = page + (row * CELL_HEIGHT + y) * SURFACE_WIDTH + col * CELL_WIDTH;
        for (int x = 0; x < CELL_WIDTH; ++x) {
            bool lit = (FONT_8X16[glyph][y] & (0x80 >> x)) != 0;
            if (pixel[x] != (lit ? textScreen.foreground : textScreen.background)) {
                return false;
            }
        }
    }
    return true;
}

// Where the line's first byte goes: the cursor after the prompt, found by printing it once on
// the other page, which the line never touches.
long lineStart(const std::string& prompt, uint32_t& scrolledAtStart) {
    const TextScreen saved = textScreen;
    textScreen.workPage = 1 - textScreen.workPage;
    carryOutPendingScroll();
    printText(prompt, END_NONE);
    carryOutPendingScroll();
    long start = (textScreen.cursorRow - 1) * SCREEN_COLUMNS + textScreen.cursorCol - 1;
    scrolledAtStart = textScreen.rowsScrolled;
    textScreen = saved;
    return start;
}

// The line's cells that are still on the grid show its bytes; the cells after it that it once
// took are blank again.
void checkShownLine(const std::string& line, size_t widest, long start, uint32_t scrolledAtStart,
                    bool entryOpen, size_t insertion, const char* where) {
    long shift = static_cast<long>(textScreen.rowsScrolled - scrolledAtStart) * SCREEN_COLUMNS;
    long gridCells = static_cast<long>(SCREEN_ROWS) * SCREEN_COLUMNS;
    for (size_t i = 0; i < std::max(widest, line.size() + 1); ++i) {
        long offset = start - shift + static_cast<long>(i);
        if (offset < 0 || offset >= gridCells) {
            continue;
        }
        uint8_t glyph = i < line.size() ? static_cast<uint8_t>(line[i]) : ' ';
        bool marked = entryOpen && i == insertion;
        check(cellHolds(offset, glyph, !marked),
              "the line shows as typed, with nothing left after it", where);
        if (marked) {
            const uint32_t* bottom =
                pagePicture(textScreen.workPage) +
                ((offset / SCREEN_COLUMNS + 1) * CELL_HEIGHT - 1) * SURFACE_WIDTH +
                offset % SCREEN_COLUMNS * CELL_WIDTH;
            check(std::all_of(bottom, bottom + CELL_WIDTH,
                              [](uint32_t pixel) { return pixel == textScreen.foreground; }),
                  "the insertion point is marked", where);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::resetShell();
    FuzzInput input = fuzzInput(data, size);
    uint8_t setup = takeByte(input);
    // The name entry works on the visible page 0; the map name too. Page 1 is tried as well.
    setPages(setup & 1 ? 1 : 0, 0);
    if (setup & 2) {
        setColor(0xFF0000);
    }
    if (setup & 4) {
        locate(SCREEN_ROWS, SCREEN_COLUMNS);
        printGlyph('X', END_NONE);
    } else {
        locate(1 + takeBelow(input, SCREEN_ROWS), 1 + takeBelow(input, SCREEN_COLUMNS));
    }
    std::string prompt = takeBytes(input, takeBelow(input, 8));

    LineModel model;
    double lastEvent = queueKeys(input, model);
    headless::setDeadline(lastEvent + 0.5);

    size_t done = 0;
    while (true) {
        uint32_t scrolledAtStart = 0;
        long start = lineStart(prompt, scrolledAtStart);
        int beepsBefore = headless::beepCount();
        int promptBeeps = static_cast<int>(std::count(prompt.begin(), prompt.end(), '\a'));
        std::string line;
        try {
            line = readLine(prompt);
        } catch (const headless::DeadlineReached&) {
            check(done == model.lines.size(), "every Enter ends its line", "readLine");
            checkCursor("an open entry");
            checkShownLine(model.line, model.widest, start, scrolledAtStart, true, model.at,
                           "an open entry");
            check(headless::beepCount() - beepsBefore == promptBeeps + model.beeps,
                  "Delete at the end of the line beeps", "an open entry");
            break;
        }
        check(done < model.lines.size(), "only Enter ends a line", "readLine");
        check(line == model.lines[done], "the line is what the editing keys made", "readLine");
        checkCursor("readLine");
        checkShownLine(line, model.widths[done], start, scrolledAtStart, false, 0, "readLine");
        check(textScreen.cursorCol == 1, "a line break follows the line", "readLine");
        check(headless::beepCount() - beepsBefore == promptBeeps + model.lineBeeps[done],
              "Delete at the end of the line beeps", "readLine");
        ++done;
    }

    // Every event has arrived by the deadline: held is what the last down, up or focus loss left.
    isKeyDown(0);
    check(headless::pendingEvents() == 0, "every event arrives", "the end");
    for (int code = 0; code < SCAN_CODES; ++code) {
        check(keyboard.held[code] == model.held[code], "a released key is not held", "the end");
    }
    return 0;
}
