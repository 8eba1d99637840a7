// The panel is drawn line by line from its rows in screen_layout.h.
#include "editor/view/editing_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/edits/shape_operations.h"
#include "editor/view/message_line.h"
#include "editor/view/screen_layout.h"
#include "editor/view/view_text.h"
#include "levels/level_store.h"
#include "shell/glyph_tables.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr int PANEL_WIDTH = SCREEN_COLUMNS - PANEL_COLUMN + 1;

const char* const LEGEND[] = {
    "Arrows move, Ctrl+arrows 4 cells  PgUp/PgDn  G: level, cell",
    "1 floor  2 wall  3 blank  4 exit  5 block  B palette",
    "C take glyph   Space paint   Tab draw mode   F fill",
    "P start  Shift+arrows select  Ctrl+A all  S same  L copy level",
    "Ctrl+C copy  Ctrl+X cut  Ctrl+V paste  Ctrl+Z/Y undo/redo",
    "Ctrl+S save  V view  T test play  E enemies  O overview  F1 keys",
    "Esc leave  K bot  M mouse tool  mouse: right takes, wheel level",
    "R/Shift+R outline/fill  Ctrl+H replace  [ ] scroll findings",
};

std::string brushText() {
    const EditorState& s = editorState;
    if (s.wallBrush) {
        return "Brush: 2 wall, joins its wall neighbours";
    }
    const char* name = s.brushGlyph == FLOOR_GLYPH        ? " floor"
                       : s.brushGlyph == EXIT_GLYPH       ? " exit"
                       : s.brushGlyph == BLANK_GLYPH      ? " blank"
                       : s.brushGlyph == FULL_BLOCK_GLYPH ? " full block"
                                                          : "";
    return "Brush: " + glyphText(s.brushGlyph) + name;
}

void drawPalette() {
    putText(PANEL_CURSOR_ROW, PANEL_COLUMN, "Palette: arrows choose, Enter takes, Esc returns",
            EDITOR_TITLE_COLOUR);
    for (int entry = 0; entry < TILE_GLYPH_COUNT; ++entry) {
        const bool chosen = entry == editorState.paletteEntry;
        std::string line(entry < 10 ? 1 : 0, ' ');
        line += number(entry) + "  " + std::string(1, static_cast<char>(TileGlyphs[entry])) + "  " +
                number(TileGlyphs[entry]);
        putText(PANEL_CURSOR_ROW + 1 + entry, PANEL_COLUMN, line + "      ",
                chosen ? EDITOR_BACKGROUND : EDITOR_TEXT_COLOUR,
                chosen ? EDITOR_TILE_COLOUR : EDITOR_BACKGROUND);
    }
}

std::vector<std::string> findingLines(const Finding& finding) {
    return wrapped("- " + finding.message, PANEL_WIDTH - 1);
}

}  // namespace

void drawPanel(const LevelCheck& check) {
    const EditorState& s = editorState;
    putText(PANEL_TITLE_ROW, PANEL_COLUMN, "GLYPH CAVE MAP EDITOR", EDITOR_TITLE_COLOUR);
    putText(PANEL_MAP_ROW, PANEL_COLUMN,
            "Map: " + s.mapName + (s.unsaved ? "  * unsaved changes" : ""), EDITOR_TEXT_COLOUR);
    putText(PANEL_LEVEL_ROW, PANEL_COLUMN, "Level " + number(s.level) + " of 90",
            EDITOR_TEXT_COLOUR);
    const Verdict verdict = verdictOf(check);
    putText(PANEL_VERDICT_ROW, PANEL_COLUMN, "Check: ", EDITOR_TEXT_COLOUR);
    putText(PANEL_VERDICT_ROW, PANEL_COLUMN + 7, verdictName(verdict), verdictColour(verdict));
    struct FindingLine {
        std::string text;
        bool unplayable;
    };
    std::vector<FindingLine> lines;
    for (const Finding& finding : check.findings) {
        for (const std::string& part : findingLines(finding)) {
            lines.push_back(FindingLine{part, finding.unplayable});
        }
    }
    const int total = static_cast<int>(lines.size());
    if (total > PANEL_FINDING_LINES) {
        // The last line says which lines show; [ and ] scroll them.
        const int shown = PANEL_SCROLLED_LINES;
        const int first = std::clamp(s.findingsScroll, 0, total - shown);
        lines.erase(lines.begin(), lines.begin() + first);
        lines.resize(static_cast<size_t>(shown));
        lines.push_back(FindingLine{"  lines " + number(first + 1) + "-" + number(first + shown) +
                                        " of " + number(total) + ": [ and ] scroll",
                                    false});
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        putText(PANEL_FINDINGS_ROW + static_cast<int>(i), PANEL_COLUMN, lines[i].text,
                lines[i].unplayable ? VERDICT_UNPLAYABLE_COLOUR : VERDICT_ODD_COLOUR);
    }
    if (s.mode == EditorMode::PALETTE) {
        drawPalette();
        return;
    }
    putText(PANEL_CURSOR_ROW, PANEL_COLUMN,
            "Cursor: row " + number(s.cursorRow) + ", column " + number(s.cursorCol) + ", " +
                glyphText(tileAt(s.cursorRow, s.cursorCol, s.level)),
            EDITOR_TEXT_COLOUR);
    putText(
        PANEL_START_ROW, PANEL_COLUMN,
        "Start: row " + number(playerRowOn(s.level)) + ", column " + number(playerColOn(s.level)),
        EDITOR_TEXT_COLOUR);
    putText(PANEL_BRUSH_ROW, PANEL_COLUMN, brushText(), EDITOR_TEXT_COLOUR);
    putText(PANEL_DRAW_ROW, PANEL_COLUMN,
            std::string(s.drawMode ? "Draw mode: on " : "Draw mode: off") +
                "   Mouse (M): " + mouseToolName(s.mouseTool),
            EDITOR_TEXT_COLOUR);
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    std::string selection = s.selecting ? "Selection: rows " + number(top) + ".." + number(bottom) +
                                              ", columns " + number(left) + ".." + number(right)
                                        : "Selection: none";
    if (!s.clipboard.glyphs.empty()) {
        selection += "   Clipboard: " + number(s.clipboard.rows) + " x " + number(s.clipboard.cols);
    }
    putText(PANEL_SELECTION_ROW, PANEL_COLUMN, selection, EDITOR_TEXT_COLOUR);
    // A name of up to 100 characters needs a third line; save as says why it asks above it.
    if (s.mode == EditorMode::PROMPT && s.promptKind == PromptKind::SAVE_AS_NAME) {
        putText(PANEL_MESSAGE_ROW - 1, PANEL_COLUMN, s.message.substr(0, PANEL_WIDTH - 1),
                EDITOR_TEXT_COLOUR);
    }
    drawMessage(PANEL_MESSAGE_ROW, PANEL_COLUMN, PANEL_WIDTH - 1,
                s.mode == EditorMode::PROMPT ? 3 : 2);
    int row = PANEL_LEGEND_ROW;
    for (const char* text : LEGEND) {
        putText(row++, PANEL_COLUMN, text, EDITOR_FRAME_COLOUR);
    }
}

int findingLineCount() {
    const LevelCheck check = checkLevel(levelGridOf(editorState.level), editorState.level);
    int count = 0;
    for (const Finding& finding : check.findings) {
        count += static_cast<int>(findingLines(finding).size());
    }
    return count;
}

}  // namespace glyphcave
