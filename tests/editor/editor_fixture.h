// editor_fixture.h -- the map editor on the headless platform in a folder of its own, with
// levels drawn as text pictures and keys typed as the keyboard delivers them
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "editor/editor_loop.h"
#include "editor/editor_state.h"
#include "editor/edits/undo_history.h"
#include "editor/figures/bot_figures.h"
#include "editor/files/map_files.h"
#include "editor/input/mode_keys.h"
#include "editor/tryout/level_tryout.h"
#include "levels/level_store.h"
#include "platform/code_page_437.h"
#include "platform/headless/headless.h"
#include "shell/glyph_tables.h"
#include "support/level_picture.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave::test {

// A fresh editor in a fresh folder, editing a new map "maps/test.map" (not on disk) on level 1.
struct EditorTest : ::testing::Test {
    WorkFolder work;

    void SetUp() override {
        resetGame();
        resetEditorForTest();
        resetTestPlayForTest();
        resetBotFiguresForTest();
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
