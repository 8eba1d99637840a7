// screen_layout.h -- where the editor's screen puts the level in its frame, the panel, the
// chooser and the overview, and the colours it draws them in
#pragma once

#include <cstdint>

#include "shell/colours.h"

namespace glyphcave {

// Store row r, column c is drawn on screen row r + LEVEL_SCREEN_OFFSET, column
// c + LEVEL_SCREEN_OFFSET, inside a one-cell frame, so rows and columns 0 and 31 show too.
inline constexpr int LEVEL_SCREEN_OFFSET = 2;
inline constexpr int RULER_STEP = 5;  // the rulers tick and number rows and columns 0, 5, ... 30
inline constexpr int PANEL_COLUMN = 37;
inline constexpr int PANEL_TITLE_ROW = 1;
inline constexpr int PANEL_MAP_ROW = 2;
inline constexpr int PANEL_LEVEL_ROW = 3;
inline constexpr int PANEL_VERDICT_ROW = 4;
inline constexpr int PANEL_FINDINGS_ROW = 5;  // up to PANEL_FINDING_LINES lines
inline constexpr int PANEL_FINDING_LINES = 7;
// Findings that need more lines show this many, and the last line says which ones.
inline constexpr int PANEL_SCROLLED_LINES = PANEL_FINDING_LINES - 1;
inline constexpr int PANEL_CURSOR_ROW = 13;
inline constexpr int PANEL_START_ROW = 14;
inline constexpr int PANEL_BRUSH_ROW = 15;
inline constexpr int PANEL_DRAW_ROW = 16;
inline constexpr int PANEL_SELECTION_ROW = 17;
inline constexpr int PANEL_FIGURES_ROW = 18;
inline constexpr int PANEL_MESSAGE_ROW = 19;  // two lines
inline constexpr int PANEL_OVERLAY_ROW = 21;
inline constexpr int PANEL_LEGEND_ROW = 22;  // eight lines
inline constexpr int PANEL_BOT_ROW = 31;
inline constexpr int CHOOSER_FIRST_ROW = 3;
inline constexpr int CHOOSER_LINES = 30;
inline constexpr int CHOOSER_MESSAGE_ROW = 35;
inline constexpr int OVERVIEW_FIRST_ROW = 3;
inline constexpr int OVERVIEW_COLUMN_WIDTH = 22;
// The highlighted level drawn small right of the list (or, while a level is being imported, the
// typed level of the other map), its verdict and figures under it.
inline constexpr int THUMBNAIL_ROW = 3;
inline constexpr int THUMBNAIL_COLUMN = 69;
inline constexpr int THUMBNAIL_TITLE_ROW = 19;
inline constexpr int OVERVIEW_FIGURES_ROW = 33;  // the chosen level's figures
inline constexpr int OVERVIEW_KEYS_ROW = 34;
inline constexpr int OVERVIEW_CHART_ROW = 37;  // a column per level

inline constexpr uint32_t EDITOR_TILE_COLOUR = LIT_COLOUR;
inline constexpr uint32_t EDITOR_TEXT_COLOUR = 0xC0C0C0;
inline constexpr uint32_t EDITOR_TITLE_COLOUR = WHITE;
inline constexpr uint32_t EDITOR_FRAME_COLOUR = 0x808080;
inline constexpr uint32_t EDITOR_ERROR_COLOUR = 0xFF5050;
inline constexpr uint32_t VERDICT_OK_COLOUR = 0x50D050;
inline constexpr uint32_t VERDICT_ODD_COLOUR = 0xE0C040;
inline constexpr uint32_t VERDICT_UNPLAYABLE_COLOUR = 0xFF5050;
inline constexpr uint32_t SELECTION_BACKGROUND = 0x204080;
inline constexpr uint32_t FINDING_BACKGROUND = 0x802020;   // cells behind a finding
inline constexpr uint32_t BORDER_BACKGROUND = 0x282828;    // rows and columns floor must avoid
inline constexpr uint32_t FLOATING_BACKGROUND = 0x206040;  // a paste not yet placed
inline constexpr uint32_t EDITOR_BACKGROUND = BLACK;

}  // namespace glyphcave
