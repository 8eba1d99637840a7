// The bot's figures as the panel shows them: a progress bar while it plays, then the last
// measure of the level.
#include "editor/figures/bot_figures.h"

#include <cstring>

#include "editor/editor_state.h"
#include "editor/tryout/level_tryout.h"
#include "levels/level_store.h"

namespace glyphcave {

BotFigures botFigures;

void resetBotFiguresForTest() {
    botFigures = {};
}

namespace {

constexpr uint8_t BAR_DONE_GLYPH = 219;
constexpr uint8_t BAR_TO_DO_GLYPH = 176;

bool sameLevel(const LevelGrid& a, const LevelGrid& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::string botFiguresText() {
    const BotFigures& f = botFigures;
    if (!f.measured || f.level != editorState.level) {
        return "";
    }
    if (f.running) {
        const int done = f.played * BOT_BAR_CELLS / f.asked;
        std::string bar = "Bot: ";
        bar.append(static_cast<size_t>(done), static_cast<char>(BAR_DONE_GLYPH));
        bar.append(static_cast<size_t>(BOT_BAR_CELLS - done), static_cast<char>(BAR_TO_DO_GLYPH));
        return bar + " " + std::to_string(f.played) + " of " + std::to_string(f.asked) +
               " plays, Esc stops";
    }
    std::string text =
        "Bot, " +
        (f.played == f.asked ? std::to_string(f.played)
                             : std::to_string(f.played) + " of " + std::to_string(f.asked)) +
        " plays: ";
    if (f.played == 0) {
        return text + "none played";
    }
    // Rounded down, so that 100 % means every play.
    text += std::to_string(100 * f.cleared / f.played) + "% cleared";
    text += f.cleared > 0 ? ", median " + secondsText(f.medianSeconds) : "";
    if (!sameLevel(f.grid, levelGridOf(f.level))) {
        text += " (before changes)";
    }
    return text;
}

}  // namespace glyphcave
