// Whole levels change through the undo history like any cell, so each is one step back.
#include "editor/edits/level_operations.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/edits/undo_history.h"
#include "levels/level_store.h"
#include "shell/glyph_tables.h"

namespace glyphcave {

namespace {

struct LevelCopy {
    uint8_t tiles[LEVEL_SIDE][LEVEL_SIDE];
    int startRow, startCol;
};

LevelCopy copyOf(int level) {
    LevelCopy copy{};
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            copy.tiles[row][col] = tileAt(row, col, level);
        }
    }
    copy.startRow = playerRowOn(level);
    copy.startCol = playerColOn(level);
    return copy;
}

// Within the open step.
void putLevel(const LevelCopy& copy, int level) {
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            changeTile(row, col, level, copy.tiles[row][col]);
        }
    }
    changeStart(level, copy.startRow, copy.startCol);
}

bool isEditedLevel(int level) {
    return level >= FIRST_LEVEL && level <= LAST_LEVEL;
}

}  // namespace

bool isCopyRange(int first, int last) {
    const int from = editorState.level;
    return isEditedLevel(first) && isEditedLevel(last) && first <= last &&
           !(first == from && last == from);
}

int levelsHoldingWork(int first, int last) {
    int count = 0;
    for (int level = std::max(first, FIRST_LEVEL); level <= std::min(last, LAST_LEVEL); ++level) {
        bool work = false;
        for (int row = 0; row < LEVEL_SIDE && !work; ++row) {
            for (int col = 0; col < LEVEL_SIDE && !work; ++col) {
                const uint8_t glyph = tileAt(row, col, level);
                work = glyph != 0 && glyph != BLANK_GLYPH;
            }
        }
        count += work && level != editorState.level ? 1 : 0;
    }
    return count;
}

bool copyLevelToRange(int first, int last) {
    const int from = editorState.level;
    if (!isCopyRange(first, last)) {
        return false;
    }
    const LevelCopy copy = copyOf(from);
    beginEdit(first == from ? first + 1 : first, "level copy");
    for (int level = first; level <= last; ++level) {
        if (level != from) {
            putLevel(copy, level);
        }
    }
    endEdit();
    editorState.redraw = true;
    return true;
}

int parseTypedNumber(const std::string& text, size_t mostDigits) {
    if (text.empty() || text.size() > mostDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::atoi(text.c_str());
}

int parseLevelNumber(const std::string& text) {
    return parseTypedNumber(text, 3);
}

bool parseLevelRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    first = parseLevelNumber(text.substr(0, dash));
    last = dash == std::string::npos ? first : parseLevelNumber(text.substr(dash + 1));
    return first >= 0 && last >= 0;
}

bool parseGoTo(const std::string& text, int& level, int& row, int& col) {
    level = row = col = -1;
    const size_t colon = text.find(':');
    const std::string cell = colon == std::string::npos ? text : text.substr(colon + 1);
    if (colon != std::string::npos) {
        level = parseLevelNumber(text.substr(0, colon));
        if (!isEditedLevel(level)) {
            return false;
        }
    }
    const size_t comma = cell.find(',');
    if (comma == std::string::npos) {
        if (colon != std::string::npos) {
            return false;  // "45:" names no cell
        }
        level = parseLevelNumber(cell);
        return isEditedLevel(level);
    }
    auto trimmed = [](std::string part) {
        while (!part.empty() && part.front() == ' ') {
            part.erase(part.begin());
        }
        while (!part.empty() && part.back() == ' ') {
            part.pop_back();
        }
        return part;
    };
    row = parseTypedNumber(trimmed(cell.substr(0, comma)), 2);
    col = parseTypedNumber(trimmed(cell.substr(comma + 1)), 2);
    return row >= 0 && row < LEVEL_SIDE && col >= 0 && col < LEVEL_SIDE;
}

bool moveLevel(int from, int to) {
    if (!isEditedLevel(from) || !isEditedLevel(to) || from == to) {
        return false;
    }
    const int step = to > from ? 1 : -1;
    const LevelCopy moved = copyOf(from);
    beginEdit(to, "level move");
    for (int level = from; level != to; level += step) {
        putLevel(copyOf(level + step), level);
    }
    putLevel(moved, to);
    endEdit();
    editorState.redraw = true;
    return true;
}

LevelGrid levelGridInBytes(const std::vector<uint8_t>& mapBytes, int level) {
    LevelGrid grid{};
    if (level < 0 || level >= LEVEL_COUNT) {
        return grid;
    }
    auto byteAt = [&mapBytes](int offset) {
        return offset >= 0 && offset < static_cast<int>(mapBytes.size())
                   ? mapBytes[static_cast<size_t>(offset)]
                   : uint8_t{0};
    };
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            grid.tiles[row][col] = byteAt(mapTileOffset(row, col, level));
        }
    }
    grid.startRow = byteAt(PLAYER_ROWS_OFFSET + level);
    grid.startCol = byteAt(PLAYER_COLS_OFFSET + level);
    return grid;
}

bool importLevel(const std::vector<uint8_t>& mapBytes, int fromLevel, int target) {
    if (!isEditedLevel(fromLevel) || !isEditedLevel(target)) {
        return false;
    }
    const LevelGrid grid = levelGridInBytes(mapBytes, fromLevel);
    LevelCopy copy{};
    std::memcpy(copy.tiles, grid.tiles, sizeof copy.tiles);
    copy.startRow = grid.startRow;
    copy.startCol = grid.startCol;
    beginEdit(target, "level import");
    putLevel(copy, target);
    endEdit();
    editorState.redraw = true;
    return true;
}

}  // namespace glyphcave
