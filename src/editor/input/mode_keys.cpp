// Keys are taken from the typed-key queue, so held arrows repeat as the keyboard repeats them,
// and Shift and Ctrl are read as held keys at the moment their entry is handled.
#include "editor/input/mode_keys.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "editor/edits/edit_operations.h"
#include "editor/edits/level_operations.h"
#include "editor/edits/shape_operations.h"
#include "editor/edits/undo_history.h"
#include "editor/files/map_chooser.h"
#include "editor/files/map_files.h"
#include "editor/files/recovery_files.h"
#include "editor/files/recovery_offer.h"
#include "editor/files/save_as.h"
#include "editor/input/key_codes.h"
#include "editor/input/key_table.h"
#include "editor/tryout/bot_plays.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "shell/file_access.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"

namespace glyphcave {

namespace {

constexpr int OVERVIEW_ROWS = 30;

// A typed entry as one code, as the editing keys' list holds them.
int entryCode(const std::string& entry) {
    const auto first = static_cast<uint8_t>(entry[0]);
    if (first == NO_CHARACTER && entry.size() == 2) {
        const auto scan = static_cast<uint8_t>(entry[1]);
        return scan == NO_CHARACTER ? NO_CHARACTER : keyCode(scan);
    }
    return first;
}

int lowered(int code) {
    return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}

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

void finishImport(const std::string& text) {
    EditorState& s = editorState;
    s.mode = EditorMode::OVERVIEW;
    const int from = parseLevelNumber(text);
    if (importLevel(s.importBytes, from, s.overviewLevel)) {
        tellUser("Imported level " + std::to_string(from) + " of " + s.importPath + " over level " +
                 std::to_string(s.overviewLevel) + " (Ctrl+Z undoes it)");
    } else {
        tellUser("No level \"" + text + "\": levels are 1..90; nothing was imported", true);
    }
}

void copyLevelAsAsked() {
    const EditorState& s = editorState;
    const int first = s.copyFirst, last = s.copyLast;
    copyLevelToRange(first, last);
    tellUser("Copied level " + std::to_string(s.level) +
             (first == last ? " to level " + std::to_string(first)
                            : " to levels " + std::to_string(first) + "-" + std::to_string(last)) +
             " (Ctrl+Z undoes it)");
}

void confirmCopyKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (lowered(code) == 'y') {
        s.mode = EditorMode::EDITING;
        copyLevelAsAsked();
    } else if (lowered(code) == 'n' || code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
        tellUser("Nothing was copied");
    }
}

void finishPrompt() {
    EditorState& s = editorState;
    const std::string text = s.promptText;
    if (s.promptKind == PromptKind::NEW_MAP_NAME) {
        chooseNewMapName(text);
        return;
    }
    if (s.promptKind == PromptKind::SAVE_AS_NAME) {
        saveAsName(text);
        return;
    }
    if (s.promptKind == PromptKind::IMPORT_LEVEL) {
        finishImport(text);
        return;
    }
    s.mode = EditorMode::EDITING;
    if (s.promptKind == PromptKind::BOT_PLAYS) {
        measureLevelWithBotTyped(text);
        return;
    }
    if (s.promptKind == PromptKind::GO_TO_LEVEL) {
        int level, row, col;
        if (!parseGoTo(text, level, row, col)) {
            tellUser("No level or cell \"" + text +
                         "\": type a level 1..90 (45), a cell row,column 0..31 (12,7) or both "
                         "(45:12,7)",
                     true);
            return;
        }
        if (level >= 0) {
            goToLevel(level);
        }
        if (row >= 0) {
            endEdit();
            endSelection();
            s.cursorRow = row;
            s.cursorCol = col;
            s.redraw = true;
        }
        return;
    }
    int first, last;
    if (!parseLevelRange(text, first, last) || !isCopyRange(first, last)) {
        tellUser("Level " + std::to_string(s.level) +
                     " was not copied: give another level or a range such as 2-90, 1..90",
                 true);
        return;
    }
    s.copyFirst = first;
    s.copyLast = last;
    if (levelsHoldingWork(first, last) > 0) {
        s.mode = EditorMode::CONFIRM_COPY;
        return;
    }
    copyLevelAsAsked();
}

void promptKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (code == ENTER_BYTE || code == '\n') {
        finishPrompt();
    } else if (code == ESCAPE_BYTE) {
        s.mode = s.mapPath.empty()                          ? EditorMode::CHOOSER
                 : s.promptKind == PromptKind::IMPORT_LEVEL ? EditorMode::OVERVIEW
                                                            : EditorMode::EDITING;
    } else if (s.promptKind == PromptKind::IMPORT_LEVEL &&
               (code == keyCode(KEY_UP) || code == keyCode(KEY_DOWN))) {
        // Arrows page through the other map's levels, each drawn beside the list.
        const int typed = parseLevelNumber(s.promptText);
        const int level =
            std::clamp(typed + (code == keyCode(KEY_DOWN) ? 1 : -1), FIRST_LEVEL, LAST_LEVEL);
        s.promptText = std::to_string(level);
    } else if (code == BACKSPACE_BYTE) {
        if (!s.promptText.empty()) {
            s.promptText.pop_back();
        }
    } else if (code >= 32 && code < 127 && s.promptText.size() < MAP_NAME_LIMIT) {
        s.promptText += static_cast<char>(code);
    }
}

void chooserKey(int code) {
    EditorState& s = editorState;
    const int last = static_cast<int>(s.chooserPaths.size());
    s.redraw = true;
    if (code == keyCode(KEY_UP)) {
        s.chooserEntry = std::max(0, s.chooserEntry - 1);
    } else if (code == keyCode(KEY_DOWN)) {
        s.chooserEntry = std::min(last, s.chooserEntry + 1);
    } else if (code == ENTER_BYTE) {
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
    if (arrowStep(code, rows, cols) && cols == 0 && isKeyDown(KEY_CTRL)) {
        if (moveLevel(s.overviewLevel, s.overviewLevel + rows)) {
            s.overviewLevel += rows;
            tellUser("Moved the level to place " + std::to_string(s.overviewLevel) +
                     " (Ctrl+Z undoes it)");
        }
    } else if (arrowStep(code, rows, cols)) {
        const int next = s.overviewLevel + rows + cols * OVERVIEW_ROWS;
        if (next >= FIRST_LEVEL && next <= LAST_LEVEL) {
            s.overviewLevel = next;
        }
    } else if (code == ENTER_BYTE) {
        goToLevel(s.overviewLevel);
        s.mode = EditorMode::EDITING;
    } else if (code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
    } else if (lowered(code) == 'i') {
        s.importPaths = mapPathsToChoose();
        s.importNotes = playedLevelsNotes(s.importPaths);
        s.importEntry = 0;
        s.mode = EditorMode::IMPORT_CHOOSER;
    } else if (code == keyCode(KEY_Z) || code == keyCode(KEY_Y)) {
        // The step's level becomes the highlighted one, as editing shows it.
        if (code == keyCode(KEY_Z) ? undoStep() : redoStep()) {
            s.overviewLevel = s.level;
        }
    }
}

void importChooserKey(int code) {
    EditorState& s = editorState;
    const int last = static_cast<int>(s.importPaths.size()) - 1;
    s.redraw = true;
    if (code == keyCode(KEY_UP)) {
        s.importEntry = std::max(0, s.importEntry - 1);
    } else if (code == keyCode(KEY_DOWN)) {
        s.importEntry = std::max(0, std::min(last, s.importEntry + 1));
    } else if (code == ESCAPE_BYTE) {
        s.mode = EditorMode::OVERVIEW;
    } else if (code == ENTER_BYTE && s.importEntry <= last) {
        s.importPath = s.importPaths[static_cast<size_t>(s.importEntry)];
        s.mode = EditorMode::OVERVIEW;
        MapFileRead map = readMapFile(s.importPath, false);
        if (!map.read) {
            tellUser("Cannot read " + s.importPath + ": " + map.reason + "; nothing was imported",
                     true);
            return;
        }
        s.importBytes = std::move(map.bytes);
        s.mode = EditorMode::PROMPT;
        s.promptKind = PromptKind::IMPORT_LEVEL;
        s.promptText.clear();
    }
}

void floatingPasteKey(int code) {
    int rows, cols;
    if (arrowStep(code, rows, cols)) {
        const int leap = isKeyDown(KEY_CTRL) ? CURSOR_LEAP : 1;
        moveFloatingPaste(rows * leap, cols * leap);
    } else if (code == ENTER_BYTE || code == ' ') {
        placeFloatingPaste();
    } else if (code == ESCAPE_BYTE) {
        dropFloatingPaste();
    } else if (lowered(code) == 'h') {
        mirrorFloatingPaste();
    } else if (lowered(code) == 'j') {
        flipFloatingPaste();
    } else if (lowered(code) == 'r') {
        turnFloatingPaste();
    }
}

void replaceScopeKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    s.mode = EditorMode::EDITING;
    switch (lowered(code)) {
        case 'l':
            replaceGlyph(ReplaceScope::LEVEL);
            break;
        case 's':
            replaceGlyph(ReplaceScope::SELECTION);
            break;
        case 'a':
            replaceGlyph(ReplaceScope::ALL_LEVELS);
            break;
        case 'w':
            toggleReplaceAllWalls();
            s.mode = EditorMode::REPLACE_SCOPE;
            break;
        case ESCAPE_BYTE:
            tellUser("Nothing was replaced");
            break;
        default:
            s.mode = EditorMode::REPLACE_SCOPE;  // the question stays
            break;
    }
}

void paletteKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (code == keyCode(KEY_UP)) {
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
        if (saveOrOfferSaveAs()) {
            leaveMap();
        }
    } else if (lowered(code) == 'n') {
        // The changes are given up: nothing is kept of them, at exit either.
        discardOwnRecovery();
        s.unsaved = false;
        leaveMap();
    } else if (code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
    }
}

void confirmCutKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (lowered(code) == 'y') {
        s.mode = EditorMode::EDITING;
        saveOpenMap(true);
    } else if (lowered(code) == 'n' || code == ESCAPE_BYTE) {
        s.mode = EditorMode::EDITING;
        tellUser("Not saved: the file keeps all its " + std::to_string(s.fileLength) + " bytes");
    }
}

}  // namespace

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
            actOnEditingKey(code);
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
        case EditorMode::CONFIRM_CUT:
            confirmCutKey(code);
            break;
        case EditorMode::OFFER_RECOVERY:
        case EditorMode::CONFIRM_DISCARD_RECOVERY:
        case EditorMode::CONFIRM_PARTIAL_RESTORE:
            recoveryOfferKey(code);
            break;
        case EditorMode::CONFIRM_REPLACE:
            confirmReplaceKey(code);
            break;
        case EditorMode::CONFIRM_COPY:
            confirmCopyKey(code);
            break;
        case EditorMode::CONFIRM_OVERWRITE:
            confirmOverwriteKey(code);
            break;
        case EditorMode::FLOATING_PASTE:
            floatingPasteKey(code);
            break;
        case EditorMode::REPLACE_SCOPE:
            replaceScopeKey(code);
            break;
        case EditorMode::IMPORT_CHOOSER:
            importChooserKey(code);
            break;
    }
}

}  // namespace glyphcave
