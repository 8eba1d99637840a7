// The line editor of the text entries: one line edited at the cursor with the typed keys.
#include "shell/line_editor.h"

#include <algorithm>

#include "platform/platform.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr double LINE_POLL_SECONDS = 0.025;

// The line being edited and where it stands on the screen.
struct LineEntry {
    std::string line;
    size_t insertion = 0;
    size_t shownLength = 0;  // bytes of the line (and blanks after it) last drawn
    long startOffset = 0;    // grid offset of the line's first byte: (row - 1) * 100 + col - 1
    uint32_t scrolledAtStart = 0;
};

long cellOffset(const LineEntry& entry, size_t index) {
    long scrolled = static_cast<long>(textScreen.rowsScrolled - entry.scrolledAtStart);
    return entry.startOffset - scrolled * SCREEN_COLUMNS + static_cast<long>(index);
}

// Puts the cursor on byte `index` of the line; false when that cell has scrolled off the top.
bool locateByte(const LineEntry& entry, size_t index) {
    long offset = cellOffset(entry, index);
    if (offset < 0) {
        return false;
    }
    long row = offset / SCREEN_COLUMNS + 1;
    if (row > SCREEN_ROWS) {
        return false;
    }
    locate(static_cast<int>(row), static_cast<int>(offset % SCREEN_COLUMNS + 1));
    return true;
}

// Redraws the line from byte `from` on, with blanks over what is left of a longer line and one
// blank after it, so every cell up to the insertion point is on the grid; then the mark.
void redrawFrom(LineEntry& entry, size_t from, bool withMark = true) {
    size_t end = std::max(entry.line.size() + 1, entry.shownLength);
    from = std::min(from, entry.line.size());
    long firstVisible = -cellOffset(entry, 0);
    if (firstVisible > 0 && from < static_cast<size_t>(firstVisible)) {
        from = std::min(static_cast<size_t>(firstVisible), end);
    }
    if (from < end && locateByte(entry, from)) {
        std::string text;
        if (from < entry.line.size()) {
            text = entry.line.substr(from);
        }
        text.append(end - std::max(from, entry.line.size()), ' ');
        printText(text, END_NONE);
    }
    entry.shownLength = entry.line.size() + 1;
    if (withMark && locateByte(entry, entry.insertion)) {
        drawInsertionMark(textScreen.cursorRow, textScreen.cursorCol);
    }
}

void waitForTypedKey() {
    while (!typedKeyWaiting() && !closeRequested()) {
        waitForEvent(clockSeconds() + LINE_POLL_SECONDS);
    }
}

// Applies one typed entry; true when it ends the entry.
bool editLine(LineEntry& entry, const std::string& key) {
    std::string& line = entry.line;
    size_t& at = entry.insertion;
    size_t redrawFromByte = at;
    if (key.size() == 2) {
        switch (static_cast<uint8_t>(key[1])) {
            case KEY_LEFT:
                at = at > 0 ? at - 1 : 0;
                break;
            case KEY_RIGHT:
                at = std::min(at + 1, line.size());
                break;
            case KEY_HOME:
                at = 0;
                break;
            case KEY_END:
                at = line.size();
                break;
            case KEY_UP:
                at = at >= SCREEN_COLUMNS ? at - SCREEN_COLUMNS : at;
                break;
            case KEY_DOWN:
                at = at + SCREEN_COLUMNS <= line.size() ? at + SCREEN_COLUMNS : at;
                break;
            case KEY_DELETE:
                if (at < line.size()) {
                    line.erase(at, 1);
                } else {
                    beep();
                }
                break;
            default:
                return false;
        }
        redrawFrom(entry, std::min(redrawFromByte, at));
        return false;
    }
    auto byte = static_cast<uint8_t>(key[0]);
    if (byte == ENTER_BYTE || byte == LINE_FEED_BYTE) {
        return true;
    }
    if (byte == BACKSPACE_BYTE) {
        if (at == 0) {
            return false;
        }
        line.erase(--at, 1);
    } else if (byte == ESCAPE_BYTE) {
        line.clear();
        at = 0;
    } else if (byte == TAB_BYTE) {
        size_t blanks = TAB_WIDTH - at % TAB_WIDTH;
        line.insert(at, blanks, ' ');
        at += blanks;
    } else if (byte >= 32) {
        line.insert(at, 1, static_cast<char>(byte));
        ++at;
    } else {
        return false;
    }
    redrawFrom(entry, std::min(redrawFromByte, at));
    return false;
}

}  // namespace

std::string readLine(const std::string& prompt, const char* choices) {
    askFor(Asking::LINE, choices);
    carryOutPendingScroll();
    printText(prompt, END_NONE);
    LineEntry entry;
    carryOutPendingScroll();
    entry.startOffset = (textScreen.cursorRow - 1) * SCREEN_COLUMNS + textScreen.cursorCol - 1;
    entry.scrolledAtStart = textScreen.rowsScrolled;
    redrawFrom(entry, 0);
    // A held close request ends the entry as Enter would: what was typed is taken.
    while (!closeRequested()) {
        waitForTypedKey();
        if (closeRequested() || editLine(entry, readKey())) {
            break;
        }
    }
    // Wipe the insertion mark, then end the line below it.
    redrawFrom(entry, entry.insertion, false);
    locateByte(entry, entry.line.size());
    printText("", END_LINE);
    askFor(Asking::KEYS);
    return entry.line;
}

}  // namespace glyphcave
