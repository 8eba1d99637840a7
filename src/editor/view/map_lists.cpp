// A list of maps is drawn as the chooser's keys move through it.
#include "editor/view/map_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/files/recovery_files.h"
#include "editor/view/message_line.h"
#include "editor/view/screen_layout.h"
#include "editor/view/view_text.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// A list of maps from CHOOSER_FIRST_ROW, the highlighted line inverted, scrolled to keep it in
// sight; `lines` may hold one line more than `paths` (a last line of its own). Each map's note
// (how many levels it plays) stands in a column of its own right of the longest name.
void drawMapList(const std::vector<std::string>& paths, int lines, const std::string& lastLine,
                 int entry, const std::vector<std::string>& notes) {
    size_t widest = lastLine.size();
    for (const std::string& path : paths) {
        widest = std::max(widest, path.size());
    }
    const int noteCol = 3 + static_cast<int>(std::min<size_t>(widest, 60)) + 4;
    const int first = std::clamp(entry - CHOOSER_LINES + 1, 0, std::max(0, lines));
    for (int i = first; i < lines && i < first + CHOOSER_LINES; ++i) {
        const auto at = static_cast<size_t>(i);
        const std::string text = i < static_cast<int>(paths.size()) ? paths[at] : lastLine;
        const bool chosen = i == entry;
        const int row = CHOOSER_FIRST_ROW + i - first;
        putText(row, 3, " " + text + " ", chosen ? EDITOR_BACKGROUND : EDITOR_TEXT_COLOUR,
                chosen ? EDITOR_TILE_COLOUR : EDITOR_BACKGROUND);
        if (at < notes.size() && at < paths.size() &&
            noteCol > 3 + static_cast<int>(text.size()) + 2) {
            putText(row, noteCol, notes[at], EDITOR_FRAME_COLOUR);
        }
    }
}

}  // namespace

void drawChooser() {
    const EditorState& s = editorState;
    putText(1, 1, "GLYPH CAVE MAP EDITOR: choose a map (arrows, Enter), Esc ends",
            EDITOR_TITLE_COLOUR);
    std::vector<std::string> shown = s.chooserPaths;
    for (std::string& path : shown) {
        path += recoveryWaiting(path) ? " (recovered)" : "";
    }
    drawMapList(shown, static_cast<int>(shown.size()) + 1, "new map ...", s.chooserEntry,
                s.chooserNotes);
    // A name of up to 100 characters after the prompt's label needs a third line.
    drawMessage(CHOOSER_MESSAGE_ROW, 1, SCREEN_COLUMNS - 1, s.mode == EditorMode::PROMPT ? 3 : 2);
}

void drawImportChooser() {
    const EditorState& s = editorState;
    putText(1, 1,
            "IMPORT A LEVEL OVER LEVEL " + number(s.overviewLevel) +
                ": choose its map (arrows, Enter), Esc returns",
            EDITOR_TITLE_COLOUR);
    const int lines = static_cast<int>(s.importPaths.size());
    drawMapList(s.importPaths, lines, "", s.importEntry, s.importNotes);
    if (lines == 0) {
        putText(CHOOSER_FIRST_ROW, 3, "There is no map to import from.", EDITOR_TEXT_COLOUR);
    }
}

}  // namespace glyphcave
