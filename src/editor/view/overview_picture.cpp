// The overview asks every level for its summary at every key; the summaries are kept.
#include "editor/view/overview_picture.h"

#include <algorithm>
#include <string>

#include "editor/editor_state.h"
#include "editor/edits/level_operations.h"
#include "editor/figures/level_figures.h"
#include "editor/view/level_thumbnail.h"
#include "editor/view/message_line.h"
#include "editor/view/screen_layout.h"
#include "editor/view/view_text.h"
#include "levels/level_store.h"
#include "levels/map_check.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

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

}  // namespace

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

}  // namespace glyphcave
