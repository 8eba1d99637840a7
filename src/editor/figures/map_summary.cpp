// A map is saved whole, playable or not; the message says what a game of it would meet.
#include "editor/figures/map_summary.h"

#include "editor/editor_state.h"
#include "levels/map_check.h"

namespace glyphcave {

namespace {

std::string groupText(const std::vector<int>& levels, const char* one, const char* many) {
    return levelRanges(levels) + (levels.size() == 1 ? one : many);
}

}  // namespace

std::string levelRanges(const std::vector<int>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size();) {
        size_t last = i;
        while (last + 1 < levels.size() && levels[last + 1] == levels[last] + 1) {
            ++last;
        }
        // Appended piece by piece: GCC 12 takes "-" + a string for an overlapping copy.
        text += text.empty() ? "" : ", ";
        text += std::to_string(levels[i]);
        if (last > i) {
            text += '-';
            text += std::to_string(levels[last]);
        }
        i = last + 1;
    }
    return text;
}

std::string unplayableLevelsNote() {
    std::vector<int> empty, unplayable;
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        const LevelCheck check = checkLevel(levelGridOf(level), level);
        if (check.floorCells == 0) {
            empty.push_back(level);
        } else if (isUnplayable(check)) {
            unplayable.push_back(level);
        }
    }
    const size_t count = empty.size() + unplayable.size();
    if (count == 0) {
        return "";
    }
    std::string note =
        count == 1 ? "level " : std::to_string(count) + " of 90 levels cannot be played: ";
    if (!unplayable.empty()) {
        note += groupText(unplayable, " is unplayable", " are unplayable");
    }
    if (!empty.empty()) {
        note += (unplayable.empty() ? "" : ", ") + groupText(empty, " is empty", " are empty");
    }
    return note;
}

std::string savedMapMessage(const std::string& path) {
    // A short map: every level up to the last with floor plays, and all after it are empty.
    int last = 0;
    bool allPlay = true;
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        const LevelCheck check = checkLevel(levelGridOf(level), level);
        if (check.floorCells > 0) {
            allPlay = allPlay && last == level - 1 && !isUnplayable(check);
            last = level;
        }
    }
    if (allPlay && last > 0 && last < LAST_LEVEL) {
        return "Saved " + path + ": a map of " + std::to_string(last) +
               (last == 1 ? " level" : " levels");
    }
    const std::string note = unplayableLevelsNote();
    return "Saved " + path + (note.empty() ? "" : "; " + note);
}

}  // namespace glyphcave
