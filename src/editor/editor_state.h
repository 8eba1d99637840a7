// editor_state.h -- the map editor's one record: the open map, the cursor, the brush, the mode
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave {

inline constexpr int CURSOR_LEAP = 4;  // cells a Ctrl + arrow moves

// What the keys act on at the moment.
enum class EditorMode : uint8_t {
    CHOOSER,         // the list of maps, before one is open
    EDITING,         // the level, the panel and every editing key
    HELP,            // every key, until the next key
    OVERVIEW,        // all 90 levels with their verdicts
    PALETTE,         // the 20 tile glyphs to take a brush from
    PROMPT,          // a line typed in the panel: a level number or a map name
    CONFIRM_LEAVE,   // "Save changes? (Y/N)"
    CONFIRM_CUT,     // the file is longer than a map: cut it to a map's length on saving?
    OFFER_RECOVERY,  // a recovery file of the map is there: restore it?
    PLAYER_VIEW,     // what the player would see from the start, until the next key
    FLOATING_PASTE,  // the clipboard floats over the level until it is placed or dropped
    REPLACE_SCOPE,   // "where?" for a replace: this level, the selection or all levels
    IMPORT_CHOOSER,  // the list of maps to import a level from, over the overview's level
    // N at the offer: delete the kept changes for good?
    CONFIRM_DISCARD_RECOVERY,
    // The kept file is not a whole map: restore it all the same?
    CONFIRM_PARTIAL_RESTORE,
    // Save as: the map of that name is there already: replace it?
    CONFIRM_REPLACE,
    // L onto levels that hold work: copy over them?
    CONFIRM_COPY,
    // The map's file changed on disk since it was opened or saved: overwrite, save as, cancel?
    CONFIRM_OVERWRITE,
};

// What a left drag on the level does.
enum class MouseTool : uint8_t { PAINT, LINE, OUTLINE, FILLED, SELECT };
inline constexpr int MOUSE_TOOL_COUNT = 5;

// What a typed line is for.
enum class PromptKind : uint8_t {
    GO_TO_LEVEL,
    COPY_LEVEL,
    NEW_MAP_NAME,
    IMPORT_LEVEL,
    SAVE_AS_NAME,
    BOT_PLAYS
};

// The glyphs of a copied rectangle, rows top first; empty before the first copy.
struct Clipboard {
    int rows, cols;
    std::vector<uint8_t> glyphs;
};

// One instance for the run of the editor. The map's cells themselves live in the level store;
// this holds everything around them. Set up by startEditor and openMap, changed by the editor's
// keys, mouse and operations; the clipboard stays from one map to the next.
struct EditorState {
    EditorMode mode;
    bool quit;            // the editor ends after this pass
    bool startedByName;   // leaving the map ends the editor instead of going back to the chooser
    std::string mapPath;  // "maps/NAME.map" or "data/default.map"; empty while none is open
    std::string mapName;  // as shown in the panel
    uint64_t fileLength;  // the map file's length as last opened or saved; 0 for a new map
    // The map file on disk as last opened or saved (fileStampOf): another program's save since
    // changes it.
    std::string diskStamp;
    bool unsaved;              // changes since the map was opened or saved
    int level;                 // FIRST_LEVEL..LAST_LEVEL
    int cursorRow, cursorCol;  // 0..31
    uint8_t brushGlyph;        // what Space, fill and the mouse paint
    bool wallBrush;            // the wall brush: walls that join themselves
    bool drawMode;             // every cell the cursor enters is painted
    bool selecting;            // a rectangle from the anchor to the cursor is marked
    int anchorRow, anchorCol;
    // Select same: the marked cells are those of sameCells (row * 32 + column), not the
    // rectangle; `selecting` is set with it.
    bool selectedSame;
    std::vector<bool> sameCells;
    Clipboard clipboard;
    std::string message;  // the last outcome (saved, refused, ...), shown in the panel
    bool messageIsError;
    // The modes on top of editing.
    PromptKind promptKind;
    std::string promptText;
    int paletteEntry;                       // 0..19
    int overviewLevel;                      // the highlighted level of the overview
    int chooserEntry;                       // the highlighted line of the chooser
    std::vector<std::string> chooserPaths;  // listed maps; the "new map" line follows them
    std::vector<std::string> chooserNotes;  // how many levels each plays, read when listed
    int findingsScroll;                     // the first line of findings the panel shows
    // A paste floating over the level: the clipboard as turned and mirrored since Ctrl+V, its
    // top left corner on the level's rows and columns (it may stand partly off the level).
    Clipboard floating;
    int floatRow, floatCol;
    uint8_t replacedGlyph;    // what Ctrl+H replaces, taken from the cursor's cell
    bool replaceAllWalls;     // ... or, on a wall glyph, every wall glyph
    int copyFirst, copyLast;  // the range L asks about
    // A level import: the maps listed, the highlighted one, and the chosen map's file.
    std::vector<std::string> importPaths;
    std::vector<std::string> importNotes;
    int importEntry;
    std::string importPath;
    std::vector<uint8_t> importBytes;
    bool mouseStroke;  // the left button went down on the level and is held
    MouseTool mouseTool;
    // A line or rectangle being dragged: from where the button went down to the cursor.
    bool mouseShape;
    int shapeRow, shapeCol;
    bool redraw;  // the screen no longer shows the state

    // The recovery file this session writes ("" until its first write or a restore), what it
    // holds, and when the unsaved changes are next due there (-1: none are unsaved).
    std::string recoveryPath;
    std::string recoveryBytes;
    double recoveryDue = -1;
    // The kept recovery file the offer asks about.
    std::string offeredRecovery;
    // The map a save as would replace, while it asks.
    std::string saveAsPath;
    // What the editor last told the machine it waits for (askFor): its kind, -1 for nothing
    // told yet, and its choices.
    int askedKind = -1;
    std::string askedChoices;
};
extern EditorState editorState;

// Whether the enemies' overlay is drawn over the level. Toggled by E; off at start.
extern bool enemyOverlayShown;

// A cell of the current level is in the marked rectangle (or among the cells select same
// marked).
bool inSelection(int row, int col);
// The marked rectangle (around the cells select same marked), or the cursor's cell when none is
// marked; corners included.
void selectionBounds(int& top, int& left, int& bottom, int& right);

// What is marked and where the cursor stands, as an undo step keeps it.
struct SelectionState {
    bool selecting;
    int anchorRow, anchorCol, cursorRow, cursorCol;
    bool selectedSame;
    std::vector<bool> sameCells;
};
SelectionState currentSelection();
// Marks again what `saved` marked; a step made without a selection leaves the cursor where it
// is and ends the selection.
void restoreSelection(const SelectionState& saved);
// Ends the selection, of either kind.
void endSelection();

// Sets a message for the panel (an error shows in red).
void tellUser(const std::string& text, bool isError = false);

// Tests only: the state of an editor that has just started, clipboard included.
void resetEditorForTest();

}  // namespace glyphcave
