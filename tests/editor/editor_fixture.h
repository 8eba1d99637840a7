// editor_fixture.h -- the map editor on the headless platform in a folder of its own, with
// levels drawn as text and keys typed as the keyboard delivers them
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "editor/editor_keys.h"
#include "editor/editor_loop.h"
#include "editor/editor_state.h"
#include "editor/map_files.h"
#include "editor/undo_history.h"
#include "levels/level_store.h"
#include "platform/code_page_437.h"
#include "platform/headless/headless.h"
#include "shell/glyph_tables.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave::test {

// Text of a level: '.' floor, '^' exit, '@' the start on floor, 'o' glyph 0, any other
// character the code page 437 glyph that shows it (' ' blank, '█' full block, '═' ...).
inline uint8_t glyphOfMark(char32_t mark) {
    switch (mark) {
        case U'.':
        case U'@':
            return FLOOR_GLYPH;
        case U'^':
            return EXIT_GLYPH;
        case U'o':
            return 0;
        default: {
            const int code = cp437FromUnicode(mark);
            return static_cast<uint8_t>(code < 0 ? '?' : code);
        }
    }
}

// Draws rows of text onto a level from row `top`, column `left`.
inline void drawRows(int level, int top, int left, std::initializer_list<std::string_view> rows) {
    int row = top;
    for (std::string_view text : rows) {
        size_t offset = 0;
        int col = left;
        char32_t mark;
        while (offset < text.size() && nextUtf8(text, offset, mark)) {
            setTileAt(row, col, level, glyphOfMark(mark));
            if (mark == U'@') {
                setPlayerCell(level, row, col);
            }
            ++col;
        }
        ++row;
    }
}

// The tiles of a rectangle as text in the same marks, one line per row.
inline std::string rowsText(int level, int top, int left, int height, int width) {
    std::string text;
    for (int row = top; row < top + height; ++row) {
        for (int col = left; col < left + width; ++col) {
            const uint8_t glyph = tileAt(row, col, level);
            const bool start = playerRowOn(level) == row && playerColOn(level) == col;
            char32_t mark = glyph == FLOOR_GLYPH  ? (start ? U'@' : U'.')
                            : glyph == EXIT_GLYPH ? U'^'
                            : glyph == 0          ? U'o'
                                                  : CP437_UNICODE[glyph];
            appendUtf8(text, mark);
        }
        text += '\n';
    }
    return text;
}

inline std::string lines(std::initializer_list<std::string_view> rows) {
    std::string text;
    for (std::string_view row : rows) {
        text += std::string(row) + "\n";
    }
    return text;
}

// A fresh editor in a fresh folder, editing a new map "maps/test.map" (not on disk) on level 1.
struct EditorTest : ::testing::Test {
    WorkFolder work;

    void SetUp() override {
        resetShell();
        resetLevelStoreForTest();
        resetEditorForTest();
        clearHistory();
        work.enter();
        holdCloseRequests();
        const char* arguments[] = {"map_edit.exe", "test"};
        ASSERT_TRUE(startEditor(2, arguments));
    }
    void TearDown() override { work.leave(); }

    // One typed entry, as the keyboard queues it, then one pass.
    static void typeByte(uint8_t byte) {
        headless::queueTypedByte(byte);
        editorPass();
    }
    static void typeKey(uint8_t scanCode) {
        headless::queueTypedKey(scanCode);
        editorPass();
    }
    static void typeText(const std::string& text) {
        for (char c : text) {
            typeByte(static_cast<uint8_t>(c));
        }
    }
    // A key typed while another (Ctrl, Shift) is held.
    static void typeKeyHolding(uint8_t held, uint8_t scanCode) {
        headless::queueKeyDown(held);
        typeKey(scanCode);
        headless::queueKeyUp(held);
        editorPass();
    }
    static void ctrl(uint8_t letterScanCode) { typeKeyHolding(KEY_CTRL, letterScanCode); }
    static void cursorTo(int row, int col) {
        editorState.cursorRow = row;
        editorState.cursorCol = col;
    }
    static const uint32_t* screen() { return pagePicture(0); }
};

}  // namespace glyphcave::test
