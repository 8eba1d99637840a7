// Every picture is drawn whole, then presented, as the game's playfield is.
#include "editor/editor_view.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/bot_figures.h"
#include "editor/editing_keys.h"
#include "editor/editor_state.h"
#include "editor/enemy_overlay.h"
#include "editor/level_figures.h"
#include "editor/level_operations.h"
#include "editor/level_thumbnail.h"
#include "editor/map_files.h"
#include "editor/recovery.h"
#include "editor/recovery_offer.h"
#include "editor/save_as.h"
#include "editor/shape_operations.h"
#include "editor/test_play.h"
#include "levels/level_store.h"
#include "levels/map_check.h"
#include "levels/wall_joining.h"
#include "shell/glyph_tables.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr int PANEL_WIDTH = SCREEN_COLUMNS - PANEL_COLUMN + 1;
constexpr uint8_t FRAME_TOP_LEFT = 218, FRAME_TOP_RIGHT = 191, FRAME_BOTTOM_LEFT = 192,
                  FRAME_BOTTOM_RIGHT = 217, FRAME_ACROSS = 196, FRAME_DOWN = 179,
                  FRAME_TICK_DOWN = 194, FRAME_TICK_UP = 193, FRAME_TICK_RIGHT = 195,
                  FRAME_TICK_LEFT = 180;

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

// The help's lines after those of the keys.
const char* const HELP_NOTES[] = {
    "Mouse: left drag as M chose, right button takes the glyph under it, the wheel turns the "
    "level.",
    "Closing the window keeps unsaved changes in a recovery file, offered when the map next opens.",
    "A game plays a map's levels in order, from level 1 up to the first one after it without "
    "floor.",
};

// Writes one row of text and drops what would pass the right edge. The bytes go to the screen as
// glyph numbers, which is why tile glyphs can be mixed into ordinary text.
void putText(int row, int col, const std::string& text, uint32_t fg,
             uint32_t bg = EDITOR_BACKGROUND) {
    setColor(fg, bg);
    // In the last column there is room for 1 glyph. Past it the count falls to zero or below, and
    // nothing is drawn.
    const int room = SCREEN_COLUMNS - col + 1;
    const int count = std::min(static_cast<int>(text.size()), room);
    if (count > 0) {
        drawGlyphRow(row, col, reinterpret_cast<const uint8_t*>(text.data()), count);
    }
}

void putGlyph(int row, int col, uint8_t glyph, uint32_t fg, uint32_t bg) {
    setColor(fg, bg);
    drawGlyphRow(row, col, &glyph, 1);
}

// Breaks text at spaces into lines of at most width characters. Even an empty text gives one line.
// The width must be at least 1, or a text without a space to break at would never get shorter.
std::vector<std::string> wrapped(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (static_cast<int>(rest.size()) > width) {
        // The search includes the position just after a full line, since a space there leaves
        // exactly width characters before it. With width 7, "one two three" breaks at index 7 into
        // "one two" and "three".
        size_t cut = rest.rfind(' ', static_cast<size_t>(width));
        // A word too long for the line is split at the width. A space at the very start is no
        // place to break, as it would give an empty line.
        if (cut == std::string::npos || cut == 0) {
            cut = static_cast<size_t>(width);
        }
        lines.push_back(rest.substr(0, cut));
        // The space at the break is dropped, while a split word keeps all its letters. The index
        // is in range because the rest is longer than width here.
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    return lines;
}

std::string number(int value) {
    return std::to_string(value);
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Gives the number and then the glyph itself as a raw byte, which putText shows as the tile's
// picture.
std::string glyphText(uint8_t glyph) {
    return "glyph " + number(glyph) + " " + std::string(1, static_cast<char>(glyph));
}

const char* verdictName(Verdict verdict) {
    return verdict == Verdict::OK ? "ok" : verdict == Verdict::ODD ? "odd" : "unplayable";
}

uint32_t verdictColour(Verdict verdict) {
    return verdict == Verdict::OK    ? VERDICT_OK_COLOUR
           : verdict == Verdict::ODD ? VERDICT_ODD_COLOUR
                                     : VERDICT_UNPLAYABLE_COLOUR;
}

void drawFrame() {
    const int first = LEVEL_SCREEN_OFFSET - 1;
    const int last = LEVEL_SCREEN_OFFSET + LEVEL_SIDE;
    for (int i = first + 1; i < last; ++i) {
        putGlyph(first, i, FRAME_ACROSS, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(last, i, FRAME_ACROSS, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(i, first, FRAME_DOWN, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(i, last, FRAME_DOWN, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    }
    putGlyph(first, first, FRAME_TOP_LEFT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    putGlyph(first, last, FRAME_TOP_RIGHT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    putGlyph(last, first, FRAME_BOTTOM_LEFT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    putGlyph(last, last, FRAME_BOTTOM_RIGHT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
    // Rulers: every fifth row and column is ticked on the frame and numbered below it and to
    // its right, so a cell can be read off the screen.
    for (int i = 0; i < LEVEL_SIDE; i += RULER_STEP) {
        const int at = i + LEVEL_SCREEN_OFFSET;
        putGlyph(first, at, FRAME_TICK_DOWN, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(last, at, FRAME_TICK_UP, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(at, first, FRAME_TICK_RIGHT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putGlyph(at, last, FRAME_TICK_LEFT, EDITOR_FRAME_COLOUR, EDITOR_BACKGROUND);
        putText(last + 1, at, number(i), EDITOR_FRAME_COLOUR);
        putText(at, last + 1, number(i), EDITOR_FRAME_COLOUR);
    }
}

void drawLevel(const LevelCheck& check, const EnemyOverlay* overlay) {
    const EditorState& s = editorState;
    bool marked[LEVEL_SIDE][LEVEL_SIDE] = {};
    for (const Finding& finding : check.findings) {
        for (const GridCell& cell : finding.cells) {
            if (insideLevel(cell.row, cell.col)) {
                marked[cell.row][cell.col] = true;
            }
        }
    }
    const int startRow = playerRowOn(s.level);
    const int startCol = playerColOn(s.level);
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            const bool start = row == startRow && col == startCol;
            uint8_t glyph = start ? PLAYER_GLYPH : tileAt(row, col, s.level);
            uint32_t fg = EDITOR_TILE_COLOUR;
            const uint32_t plain = floorMustNotGo(row, col) ? BORDER_BACKGROUND : EDITOR_BACKGROUND;
            uint32_t bg = marked[row][col]        ? FINDING_BACKGROUND
                          : inSelection(row, col) ? SELECTION_BACKGROUND
                          : overlay               ? overlayBackground(*overlay, row, col, plain)
                                                  : plain;
            if (floatingGlyphAt(row, col, glyph) || draggedShapeAt(row, col, glyph)) {
                bg = FLOATING_BACKGROUND;
            } else if (row == s.cursorRow && col == s.cursorCol) {
                fg = EDITOR_BACKGROUND;
                bg = EDITOR_TILE_COLOUR;
            }
            putGlyph(row + LEVEL_SCREEN_OFFSET, col + LEVEL_SCREEN_OFFSET, glyph, fg, bg);
        }
    }
}

std::string brushText() {
    const EditorState& s = editorState;
    // The wall brush is tested first because it overrides the single glyph that brushGlyph holds.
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

// Lists the tile glyphs from the cursor's row down, over rows that otherwise hold the cursor,
// brush and legend lines. drawPanel therefore returns right after it.
void drawPalette() {
    putText(PANEL_CURSOR_ROW, PANEL_COLUMN, "Palette: arrows choose, Enter takes, Esc returns",
            EDITOR_TITLE_COLOUR);
    for (int entry = 0; entry < TILE_GLYPH_COUNT; ++entry) {
        const bool chosen = entry == editorState.paletteEntry;
        // Entries below 10 get a leading space, so that the glyphs stand in one column.
        std::string line(entry < 10 ? 1 : 0, ' ');
        line += number(entry) + "  " + std::string(1, static_cast<char>(TileGlyphs[entry])) + "  " +
                number(TileGlyphs[entry]);
        // The trailing spaces carry the inverted colours of the chosen entry past its number.
        putText(PANEL_CURSOR_ROW + 1 + entry, PANEL_COLUMN, line + "      ",
                chosen ? EDITOR_BACKGROUND : EDITOR_TEXT_COLOUR,
                chosen ? EDITOR_TILE_COLOUR : EDITOR_BACKGROUND);
    }
}

std::string promptLabel() {
    switch (editorState.promptKind) {
        case PromptKind::GO_TO_LEVEL:
            return "Go to a level (45), a cell (row,column: 12,7) or both (45:12,7): ";
        case PromptKind::COPY_LEVEL:
            return "Copy level " + number(editorState.level) + " to level (1..90, or 2-90): ";
        case PromptKind::IMPORT_LEVEL:
            return "Level of " + editorState.importPath + " to put over level " +
                   number(editorState.overviewLevel) + " (1..90, Up/Down page through): ";
        case PromptKind::NEW_MAP_NAME:
            return "Name of the new map (letters, digits, - and _): ";
        case PromptKind::SAVE_AS_NAME:
            return "Save as maps/NAME.map, NAME: ";
        case PromptKind::BOT_PLAYS:
            return "Bot plays of level " + number(editorState.level) + " (1.." +
                   number(BOT_MOST_PLAYS) + "): ";
    }
    return "";
}

void drawMessage(int row, int col, int width, int lines) {
    const EditorState& s = editorState;
    std::string text;
    uint32_t colour = s.messageIsError ? EDITOR_ERROR_COLOUR : EDITOR_TEXT_COLOUR;
    switch (s.mode) {
        case EditorMode::PROMPT:
            text = promptLabel() + s.promptText + "_";
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_LEAVE:
            text = "Save changes? (Y/N)";
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_CUT:
            text = "The file is " + std::to_string(s.fileLength) +
                   " bytes, longer than a map: saving keeps only its first " +
                   std::to_string(MAP_FILE_BYTES) + ". Save? (Y/N)";
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::OFFER_RECOVERY:
        case EditorMode::CONFIRM_DISCARD_RECOVERY:
        case EditorMode::CONFIRM_PARTIAL_RESTORE:
            text = recoveryQuestion();
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_REPLACE:
            text = replaceQuestion();
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::CONFIRM_COPY: {
            const int count = levelsHoldingWork(s.copyFirst, s.copyLast);
            text = "Copy over " + number(count) +
                   (count == 1 ? " level that holds work? Y/N" : " levels that hold work? Y/N");
            colour = EDITOR_TITLE_COLOUR;
            break;
        }
        case EditorMode::CONFIRM_OVERWRITE:
            text = overwriteQuestion();
            colour = EDITOR_TITLE_COLOUR;
            break;
        case EditorMode::REPLACE_SCOPE:
            text = "Replace " +
                   (s.replaceAllWalls ? replacedKindText() : glyphText(s.replacedGlyph)) +
                   " by the brush where? L this level, S the selection, A all 90 levels, Esc "
                   "nowhere";
            if (isWallGlyph(s.replacedGlyph)) {
                text += s.replaceAllWalls ? "; W: this glyph only" : "; W: every wall glyph";
            }
            colour = EDITOR_TITLE_COLOUR;
            break;
        default:
            text = s.message;
            break;
    }
    const std::vector<std::string> parts = wrapped(text, width);
    for (int i = 0; i < lines && i < static_cast<int>(parts.size()); ++i) {
        putText(row + i, col, parts[static_cast<size_t>(i)], colour);
    }
}

// drawPanel and findingLineCount both wrap through here, so the lines counted are the lines drawn.
// The width leaves the panel's last column free and must be changed here for both.
std::vector<std::string> findingLines(const Finding& finding) {
    return wrapped("- " + finding.message, PANEL_WIDTH - 1);
}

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

// Draws the level and panel for editing and for the modes that ask their question in the panel.
void drawEditing() {
    const LevelGrid grid = levelGridOf(editorState.level);
    // The check runs once per drawing, and both the level's marks and the panel's list use its
    // result, so they cannot disagree.
    const LevelCheck check = checkLevel(grid, editorState.level);
    drawFrame();
    // The palette and a typed line (save as takes rows 18 to 21) leave no room for the figures.
    const bool panelRoom =
        editorState.mode != EditorMode::PALETTE && editorState.mode != EditorMode::PROMPT;
    if (enemyOverlayShown) {
        // The overlay is worked out only while it is shown. The same result colours the cells and
        // gives the counts in the panel.
        const EnemyOverlay overlay = enemyOverlayOf(editorState.level);
        drawLevel(check, &overlay);
        drawPanel(check);
        if (panelRoom) {
            putText(PANEL_OVERLAY_ROW, PANEL_COLUMN, overlayCountsText(overlay),
                    EDITOR_TEXT_COLOUR);
        }
    } else {
        drawLevel(check, nullptr);
        drawPanel(check);
    }
    if (panelRoom) {
        putText(PANEL_FIGURES_ROW, PANEL_COLUMN,
                figuresText(levelSummaryOf(editorState.level).figures), EDITOR_TEXT_COLOUR);
    }
    // The palette's list reaches down past the bot's row.
    if (editorState.mode != EditorMode::PALETTE) {
        putText(PANEL_BOT_ROW, PANEL_COLUMN, botFiguresText(), EDITOR_TEXT_COLOUR);
    }
}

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

void drawHelp() {
    putText(1, 3, "MAP EDITOR: EVERY KEY (any key returns)", EDITOR_TITLE_COLOUR);
    const int lines = static_cast<int>(editingKeyHelp().size() + std::size(HELP_NOTES));
    // A blank line under the title while the page has room for it.
    int row = lines + 2 < SCREEN_ROWS ? 3 : 2;
    for (const std::string& text : editingKeyHelp()) {
        putText(row++, 3, text, EDITOR_TEXT_COLOUR);
    }
    for (const char* text : HELP_NOTES) {
        putText(row++, 3, text, EDITOR_TEXT_COLOUR);
    }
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

// A level drawn small with its verdict and figures under it: `title` names it.
void drawLevelCard(const LevelGrid& grid, const std::string& title, Verdict verdict,
                   const LevelFigures& figures, bool played) {
    drawThumbnail(THUMBNAIL_ROW, THUMBNAIL_COLUMN, grid);
    const int width = SCREEN_COLUMNS - THUMBNAIL_COLUMN + 1;
    const std::string heading = title + ": ";
    putText(THUMBNAIL_TITLE_ROW, THUMBNAIL_COLUMN, heading.substr(0, width), EDITOR_TITLE_COLOUR);
    putText(THUMBNAIL_TITLE_ROW, THUMBNAIL_COLUMN + static_cast<int>(heading.size()),
            played ? verdictName(verdict) : "not played",
            played ? verdictColour(verdict) : EDITOR_FRAME_COLOUR);
    const std::string lines[] = {
        figures.exitSteps < 0 ? std::string("No exit")
                              : "Exit in " + number(figures.exitSteps) + " steps",
        "Enemy cells " + number(figures.enemyCells),
        "In 10 s " + oneDecimal(figures.waitingArrivals) + " of 51  Met " +
            oneDecimal(figures.walkingArrivals),
    };
    int row = THUMBNAIL_TITLE_ROW + 1;
    for (const std::string& line : lines) {
        putText(row++, THUMBNAIL_COLUMN, line.substr(0, width), EDITOR_TEXT_COLOUR);
    }
}

// While a level of another map is being typed for the import: that level, when the typed text
// names one.
bool drawImportedCard() {
    const EditorState& s = editorState;
    const int level = parseLevelNumber(s.promptText);
    if (s.mode != EditorMode::PROMPT || s.promptKind != PromptKind::IMPORT_LEVEL ||
        level < FIRST_LEVEL || level > LAST_LEVEL) {
        return false;
    }
    const LevelGrid grid = levelGridInBytes(s.importBytes, level);
    const LevelCheck check = checkLevel(grid, level);
    const int played = playedLevelCount(s.importBytes.data(), s.importBytes.size());
    const std::string file = s.importPath.substr(s.importPath.rfind('/') + 1);
    drawLevelCard(grid, "Level " + number(level) + " of " + file, verdictOf(check),
                  levelFiguresOf(grid, check), level <= played);
    return true;
}

void drawOverview() {
    const int played = playedLevelCount();
    putText(1, 1,
            "ALL LEVELS OF " + editorState.mapName + " (a game plays " +
                (played == LAST_LEVEL ? std::string("all 90") : "levels 1.." + number(played)) +
                "): arrows choose, Enter opens, Esc returns",
            EDITOR_TITLE_COLOUR);
    putText(OVERVIEW_KEYS_ROW, 1,
            "Ctrl+Up / Ctrl+Down move the highlighted level one place, I imports a level over "
            "it, Ctrl+Z undoes",
            EDITOR_FRAME_COLOUR);
    drawMessage(CHOOSER_MESSAGE_ROW, 1, SCREEN_COLUMNS - 1, 2);
    LevelFigures figures[LEVEL_COUNT] = {};
    uint32_t colours[LEVEL_COUNT] = {};
    Verdict verdicts[LEVEL_COUNT] = {};
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        const LevelSummary summary = levelSummaryOf(level);
        const Verdict verdict = summary.verdict;
        verdicts[level] = verdict;
        figures[level] = summary.figures;
        colours[level] = level > played ? EDITOR_FRAME_COLOUR : verdictColour(verdict);
        const int index = level - FIRST_LEVEL;
        const int row = OVERVIEW_FIRST_ROW + index % 30;
        const int col = 2 + index / 30 * OVERVIEW_COLUMN_WIDTH;
        const bool chosen = level == editorState.overviewLevel;
        std::string label(level < 10 ? 1 : 0, ' ');
        label += "level " + number(level) + " ";
        putText(row, col, label, chosen ? EDITOR_BACKGROUND : EDITOR_TEXT_COLOUR,
                chosen ? EDITOR_TILE_COLOUR : EDITOR_BACKGROUND);
        putText(row, col + static_cast<int>(label.size()) + 1,
                level > played ? std::string("not played") : verdictName(verdict), colours[level]);
    }
    const int chosen = std::clamp(editorState.overviewLevel, FIRST_LEVEL, LAST_LEVEL);
    if (!drawImportedCard()) {
        drawLevelCard(levelGridOf(chosen), "Level " + number(chosen), verdicts[chosen],
                      figures[chosen], chosen <= played);
    }
    putText(OVERVIEW_FIGURES_ROW, 2,
            "Level " + number(chosen) + ": " + figuresText(figures[chosen]) + "  (of 51)",
            EDITOR_TEXT_COLOUR);
    putText(OVERVIEW_CHART_ROW, 1, "10 s", EDITOR_FRAME_COLOUR);
    drawArrivalsChart(OVERVIEW_CHART_ROW, figures, colours, chosen);
}

}  // namespace

// Runs the check afresh and counts the wrapped lines of all findings, before any scrolling and
// without the line that tells the scroll position.
int findingLineCount() {
    const LevelCheck check = checkLevel(levelGridOf(editorState.level), editorState.level);
    int count = 0;
    for (const Finding& finding : check.findings) {
        count += static_cast<int>(findingLines(finding).size());
    }
    return count;
}

// Sets row and col even when it returns false. handleMouse needs this to limit a drag that has
// left the level to the nearest border cell.
bool screenCellToLevel(int screenRow, int screenCol, int& row, int& col) {
    row = screenRow - LEVEL_SCREEN_OFFSET;
    col = screenCol - LEVEL_SCREEN_OFFSET;
    return insideLevel(row, col);
}

// Picks the picture by the mode, draws it whole on a cleared page and presents it once at the end.
void drawEditor() {
    setColor(EDITOR_TEXT_COLOUR, EDITOR_BACKGROUND);
    // The player's view returns before the page is cleared or presented here, so drawPlayerView
    // has to handle its whole picture.
    if (editorState.mode == EditorMode::PLAYER_VIEW) {
        drawPlayerView();
        return;
    }
    clearScreen();
    switch (editorState.mode) {
        case EditorMode::CHOOSER:
            drawChooser();
            break;
        case EditorMode::HELP:
            drawHelp();
            break;
        case EditorMode::OVERVIEW:
            drawOverview();
            break;
        case EditorMode::IMPORT_CHOOSER:
            drawImportChooser();
            break;
        case EditorMode::PROMPT:
            // A prompt is drawn over the screen it belongs to. With no map open that is the
            // chooser; for an import it is the overview, and otherwise the level.
            if (editorState.mapPath.empty()) {
                drawChooser();
            } else if (editorState.promptKind == PromptKind::IMPORT_LEVEL) {
                drawOverview();
            } else {
                drawEditing();
            }
            break;
        // The remaining modes keep the level in sight, and the drawing functions for the level and
        // panel look at the mode themselves.
        default:
            drawEditing();
            break;
    }
    presentPage();
}

}  // namespace glyphcave
