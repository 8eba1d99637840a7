// The platform layer's check: the real backend shows a picture, texts and glyphs printed with
// every kind of ending, and echoes the held and typed keys and the mouse's buttons and wheel,
// until Escape is typed.
//     platform_check PICTURE_FILE
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/clock_random.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"

namespace glyphcave {
namespace {

constexpr int MOUSE_ROW = 34;
constexpr size_t MOUSE_SHOWN = 10;
constexpr int HELD_ROW = 35;
constexpr int TYPED_ROW = 36;
constexpr int KEYS_ROW = 37;
constexpr size_t KEYS_SHOWN = 12;
constexpr size_t TYPED_SHOWN = 90;

void drawTexts() {
    locate(27, 1);
    setColor(0xFFFF55, 0xAA0000);
    printText("END_NONE", END_NONE);
    printText("+", END_ZONE);
    printText("ZONE", END_ZONE);
    printSigned(-12, END_ZONE);
    printSigned(7, END_ZONE);
    printUnsigned(255, END_LINE);

    setColor(0x55FFFF);  // the background stays
    printText("TAB\tBELL\a\b!", END_LINE);

    setColor(0xFFFFFF, 0x202020);
    for (int code = 0; code < 256; ++code) {
        if (code != 7 && code != 8 && code != 9 && code != 10 && code != 13) {
            printGlyph(static_cast<uint8_t>(code), END_NONE);
        }
    }
    printGlyph(PLAYER_GLYPH, END_LINE);

    locate(32, 90);
    setColor(0xFF55FF, 0x000000);
    printText("Z", END_ZONE);  // from column 85 on, a zone end is a line break
    printText("NEXT", END_NONE);
    locate(0, 20);
    printText("LOCATE", END_NONE);
    locate(38, 5);  // refused: the cursor stays
    printText("!", END_NONE);
}

void printRow(int row, const std::string& text) {
    // Row 37 stops at column 99: its last cell would leave a scroll pending.
    size_t width = row == SCREEN_ROWS ? SCREEN_COLUMNS - 1 : SCREEN_COLUMNS;
    std::string shown = text.substr(0, width);
    shown.resize(width, ' ');
    locate(row, 1);
    printText(shown, END_NONE);
}

void drawKeys(const std::vector<std::string>& entries) {
    setColor(0xFFFFFF, 0x000000);
    std::string held = "HELD";
    for (int code = 0; code < SCAN_CODES; ++code) {
        if (isKeyDown(code)) {
            held.append(" ").append(std::to_string(code));
        }
    }
    printRow(HELD_ROW, held);

    std::string typed;
    std::string keys;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        auto first = static_cast<uint8_t>(entry[0]);
        if (entry.size() == 1 && first >= 32) {
            typed += entry;
        }
        if (i + KEYS_SHOWN >= entries.size()) {
            keys.append(" ").append(std::to_string(first));
            if (entry.size() == 2) {
                keys.append(":").append(std::to_string(static_cast<uint8_t>(entry[1])));
            }
        }
    }
    if (typed.size() > TYPED_SHOWN) {
        typed.erase(0, typed.size() - TYPED_SHOWN);
    }
    printRow(TYPED_ROW, "TYPED " + typed);
    printRow(KEYS_ROW, "KEYS" + keys);
}

// One mouse event as "D1@3,13": down, up, move or wheel, the button (mask) or wheel step, the
// cell. Moves count only while a button is held, so the picture stays as drawn until a click.
std::string mouseEntry(const MouseEvent& event) {
    std::string text;
    switch (event.kind) {
        case MouseEventKind::BUTTON_DOWN:
            text = "D" + std::to_string(event.button);
            break;
        case MouseEventKind::BUTTON_UP:
            text = "U" + std::to_string(event.button);
            break;
        case MouseEventKind::MOVE:
            text = "M" + std::to_string(event.button);
            break;
        case MouseEventKind::WHEEL:
            text = event.wheel > 0 ? "W+1" : "W-1";
            break;
    }
    return text + "@" + std::to_string(event.row) + "," + std::to_string(event.col);
}

bool takeMouse(std::vector<std::string>& entries) {
    bool changed = false;
    MouseEvent event;
    while (nextMouseEvent(event)) {
        if (event.kind == MouseEventKind::MOVE && event.button == 0) {
            continue;
        }
        std::string entry = mouseEntry(event);
        if (!entries.empty() && entries.back() == entry) {
            continue;
        }
        entries.push_back(entry);
        if (entries.size() > MOUSE_SHOWN) {
            entries.erase(entries.begin());
        }
        changed = true;
    }
    if (changed) {
        std::string row = "MOUSE";
        for (const std::string& entry : entries) {
            row.append(" ").append(entry);
        }
        setColor(0xFFFFFF, 0x000000);
        printRow(MOUSE_ROW, row);
    }
    return changed;
}

int runCheck(const char* picturePath) {
    seedRandom(secondsNow());
    openDisplay(false);
    openDisplay(true);
    setPages(1, 0);
    openTextScreen();

    setColor(0x55FF55, 0x000080);
    clearScreen();
    loadArt(picturePath);
    drawArt();
    drawTexts();
    std::vector<std::string> entries;
    drawKeys(entries);
    presentPage();

    bool held[SCAN_CODES] = {};
    std::vector<std::string> mouseEntries;
    while (true) {
        pauseIfIdle();
        bool changed = takeMouse(mouseEntries);
        for (int code = 0; code < SCAN_CODES; ++code) {
            if (isKeyDown(code) != held[code]) {
                held[code] = !held[code];
                changed = true;
            }
        }
        for (std::string entry = readKey(); !entry.empty(); entry = readKey()) {
            if (entry == "\x1b") {
                return 0;
            }
            entries.push_back(entry);
            changed = true;
        }
        if (changed) {
            drawKeys(entries);
            presentPage();
        }
    }
}

}  // namespace
}  // namespace glyphcave

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    return glyphcave::runCheck(argv[1]);
}
