// Keys are taken from the typed-key queue, so held arrows repeat as the keyboard repeats them,
// and Shift and Ctrl are read as held keys at the moment their entry is handled.
#include "editor/editor_keys.h"

#include <algorithm>
#include <cstdlib>

#include "editor/edit_operations.h"
#include "editor/editor_state.h"
#include "editor/level_tools.h"
#include "editor/map_chooser.h"
#include "editor/map_files.h"
#include "editor/recovery.h"
#include "editor/undo_history.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"

namespace glyphcave {

namespace {

constexpr uint8_t ESCAPE_BYTE = 27;
constexpr uint8_t ENTER_BYTE = 13;
constexpr uint8_t BACKSPACE_BYTE = 8;
constexpr uint8_t TAB_BYTE = 9;
// Turns each typed entry into one integer code and passes it to the handler of the editor's
// current mode. Handlers change editorState.mode, so the next entry may go to another handler.
// Longer dialogues keep their state in editorState: an import goes from the overview to the map
// list, then to a number prompt, and finishImport ends it back in the overview. Handlers that call
// an operation often set the mode to return to first, which leaves the operation free to choose
// another.
constexpr int OVERVIEW_ROWS = 30;

// A typed entry as one code: a byte 0..255, or 256 + the scan code of a key without one.
int entryCode(const std::string& entry) {
    const auto first = static_cast<uint8_t>(entry[0]);
    if (first == NO_CHARACTER && entry.size() == 2) {
        const auto scan = static_cast<uint8_t>(entry[1]);
        return scan == NO_CHARACTER ? NO_CHARACTER : 256 + scan;
    }
    return first;
}

constexpr int keyCode(uint8_t scan) {
    return 256 + scan;
}

// Only 'A' to 'Z' change, so codes of 256 and above, Escape and Enter pass through and can be
// compared or switched on afterwards.
int lowered(int code) {
    return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}

// The open step is closed before the history is cleared, so no step is left open when the map
// goes. Nothing is asked or saved here; escapeFromMap and confirmLeaveKey do that beforehand.
void leaveMap() {
    endEdit();
    clearHistory();
    if (editorState.startedByName) {
        editorState.quit = true;
        return;
    }
    // Messages about the closed map would mean nothing in the chooser. Clearing comes first so
    // that one set by openChooser survives.
    editorState.message.clear();
    openChooser();
}

void askForNumber(PromptKind kind) {
    editorState.mode = EditorMode::PROMPT;
    editorState.promptKind = kind;
    editorState.promptText.clear();
    editorState.redraw = true;
}

// Both steps are zeroed first, so they are defined even when the answer is false, and an arrow
// sets only one of them.
bool arrowStep(int code, int& rows, int& cols) {
    rows = cols = 0;
    switch (code) {
        case keyCode(KEY_UP):
            rows = -1;
            return true;
        case keyCode(KEY_DOWN):
            rows = 1;
            return true;
        case keyCode(KEY_LEFT):
            cols = -1;
            return true;
        case keyCode(KEY_RIGHT):
            cols = 1;
            return true;
        default:
            return false;
    }
}

void editingKey(int code) {
    EditorState& s = editorState;
    int rows, cols;
    if (arrowStep(code, rows, cols)) {
        const int leap = isKeyDown(KEY_CTRL) ? CURSOR_LEAP : 1;
        moveCursor(rows * leap, cols * leap, shiftHeld());
        return;
    }
    switch (code) {
        case keyCode(KEY_PAGE_UP):
            goToLevel(s.level - 1);
            return;
        case keyCode(KEY_PAGE_DOWN):
            goToLevel(s.level + 1);
            return;
        case keyCode(KEY_F1):
            s.mode = EditorMode::HELP;
            s.redraw = true;
            return;
        case keyCode(KEY_C):
            copySelection();
            tellUser("Copied " + std::to_string(s.clipboard.rows) + " x " +
                     std::to_string(s.clipboard.cols) + " cells");
            return;
        case keyCode(KEY_X):
            cutSelection();
            return;
        case keyCode(KEY_V):
            pasteAtCursor();
            return;
        case keyCode(KEY_Z):
            if (!undoStep()) {
                tellUser("Nothing to undo");
            }
            return;
        case keyCode(KEY_Y):
            if (!redoStep()) {
                tellUser("Nothing to redo");
            }
            return;
        case keyCode(KEY_S):
            saveOpenMap();
            return;
        case ESCAPE_BYTE:
            endEdit();
            if (s.unsaved) {
                s.mode = EditorMode::CONFIRM_LEAVE;
                s.redraw = true;
            } else {
                leaveMap();
            }
            return;
        case TAB_BYTE:
            toggleDrawMode();
            return;
        case ' ':
            paintAtCursor();
            return;
        default:
            break;
    }
    if (levelToolKey(code)) {
        return;
    }
    switch (lowered(code)) {
        case '1':
            chooseBrush(FLOOR_GLYPH);
            break;
        case '2':
            chooseWallBrush();
            break;
        case '3':
            chooseBrush(BLANK_GLYPH);
            break;
        case '4':
            chooseBrush(EXIT_GLYPH);
            break;
        case '5':
            chooseBrush(FULL_BLOCK_GLYPH);
            break;
        case 'b': {
            const uint8_t* entry =
                std::find(TileGlyphs, TileGlyphs + TILE_GLYPH_COUNT, s.brushGlyph);
            s.paletteEntry = entry == TileGlyphs + TILE_GLYPH_COUNT
                                 ? FLOOR_ENTRY
                                 : static_cast<int>(entry - TileGlyphs);
            s.mode = EditorMode::PALETTE;
            s.redraw = true;
            break;
        }
        case 'c':
            takeBrushFromCursor();
            break;
        case 'f':
            fillAtCursor();
            break;
        case 'p':
            placeStartAtCursor();
            break;
        case 'l':
            askForNumber(PromptKind::COPY_LEVEL);
            break;
        case 'g':
            askForNumber(PromptKind::GO_TO_LEVEL);
            break;
        case 'o':
            s.overviewLevel = s.level;
            s.mode = EditorMode::OVERVIEW;
            s.redraw = true;
            break;
        default:
            break;
    }
}

int levelNumber(const std::string& text) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::atoi(text.c_str());
}

void finishPrompt() {
    EditorState& s = editorState;
    const std::string text = s.promptText;
    if (s.promptKind == PromptKind::NEW_MAP_NAME) {
        chooseNewMapName(text);
        return;
    }
    s.mode = EditorMode::EDITING;
    const int level = levelNumber(text);
    const bool valid = level >= EDITOR_FIRST_LEVEL && level <= EDITOR_LAST_LEVEL;
    if (s.promptKind == PromptKind::GO_TO_LEVEL) {
        if (valid) {
            goToLevel(level);
        } else {
            tellUser("No level \"" + text + "\": levels are 1..90", true);
        }
        return;
    }
    const int from = s.level;
    if (valid && copyLevelTo(level)) {
        tellUser("Copied level " + std::to_string(from) + " to level " + std::to_string(level) +
                 " (Ctrl+Z undoes it)");
    } else {
        tellUser("Level " + std::to_string(from) + " was not copied: give another level, 1..90",
                 true);
    }
}

void promptKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (code == ENTER_BYTE || code == '\n') {
        finishPrompt();
    } else if (code == ESCAPE_BYTE) {
        s.mode = s.mapPath.empty() ? EditorMode::CHOOSER : EditorMode::EDITING;
    } else if (code == BACKSPACE_BYTE) {
        if (!s.promptText.empty()) {
            s.promptText.pop_back();
        }
    } else if (code >= 32 && code < 127 && s.promptText.size() < 60) {
        s.promptText += static_cast<char>(code);
    }
}

void chooserKey(int code) {
    EditorState& s = editorState;
    // The last entry is the size itself, one past the paths: three paths give entries 0 to 3, and
    // an empty list still has entry 0.
    const int last = static_cast<int>(s.chooserPaths.size());
    s.redraw = true;
    if (code == keyCode(KEY_UP)) {
        s.chooserEntry = std::max(0, s.chooserEntry - 1);
    } else if (code == keyCode(KEY_DOWN)) {
        s.chooserEntry = std::min(last, s.chooserEntry + 1);
    } else if (code == ENTER_BYTE) {
        // The old message is cleared before the choice, so that whatever the choice reports is
        // kept.
        s.message.clear();
        chooseHighlightedMap();
    } else if (code == ESCAPE_BYTE) {
        s.quit = true;
    }
}

void overviewKey(int code) {
    EditorState& s = editorState;
    int rows, cols;
    s.redraw = true;
    if (arrowStep(code, rows, cols)) {
        const int next = s.overviewLevel + rows + cols * OVERVIEW_ROWS;
        if (next >= EDITOR_FIRST_LEVEL && next <= EDITOR_LAST_LEVEL) {
            s.overviewLevel = next;
        }
    } else if (code == ENTER_BYTE) {
        goToLevel(s.overviewLevel);
        s.mode = EditorMode::EDITING;
    } else if (code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
    }
}

void paletteKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (code == keyCode(KEY_UP)) {
        // Both arrows keep the entry within 0 to TILE_GLYPH_COUNT - 1, which the table access on
        // Enter relies on.
        s.paletteEntry = std::max(0, s.paletteEntry - 1);
    } else if (code == keyCode(KEY_DOWN)) {
        s.paletteEntry = std::min(TILE_GLYPH_COUNT - 1, s.paletteEntry + 1);
    } else if (code == ENTER_BYTE) {
        chooseBrush(TileGlyphs[s.paletteEntry]);
        s.mode = EditorMode::EDITING;
    } else if (code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
    }
}

void confirmLeaveKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (lowered(code) == 'y') {
        s.mode = EditorMode::EDITING;
        if (saveOpenMap()) {
            leaveMap();
        }
    } else if (lowered(code) == 'n') {
        discardRecovery(s.mapPath);
        leaveMap();
    } else if (code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
    }
}

void recoveryKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (lowered(code) == 'y') {
        s.mode = EditorMode::EDITING;
        if (restoreRecovery()) {
            tellUser("Restored the unsaved changes; Ctrl+S saves them");
        } else {
            tellUser("The recovery file cannot be read", true);
        }
    } else if (lowered(code) == 'n') {
        s.mode = EditorMode::EDITING;
        discardRecovery(s.mapPath);
        tellUser("The recovery file is deleted");
    } else if (code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
        tellUser("The recovery file is kept for the next time");
    }
}

}  // namespace

bool shiftHeld() {
    return isKeyDown(KEY_LEFT_SHIFT) || isKeyDown(KEY_RIGHT_SHIFT);
}

void handleTypedKey(const std::string& entry) {
    if (entry.empty()) {
        return;
    }
    const int code = entryCode(entry);
    switch (editorState.mode) {
        case EditorMode::CHOOSER:
            chooserKey(code);
            break;
        case EditorMode::EDITING:
            editingKey(code);
            break;
        case EditorMode::HELP:
        case EditorMode::PLAYER_VIEW:
            editorState.mode = EditorMode::EDITING;
            editorState.redraw = true;
            break;
        case EditorMode::OVERVIEW:
            overviewKey(code);
            break;
        case EditorMode::PALETTE:
            paletteKey(code);
            break;
        case EditorMode::PROMPT:
            promptKey(code);
            break;
        case EditorMode::CONFIRM_LEAVE:
            confirmLeaveKey(code);
            break;
        case EditorMode::OFFER_RECOVERY:
            recoveryKey(code);
            break;
    }
}

}  // namespace glyphcave
