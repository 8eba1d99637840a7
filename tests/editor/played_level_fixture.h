// played_level_fixture.h -- a level the editor plays (a test play, the bot), with the editor as
// a designer leaves it, and everything of the editor such a play must leave as it found it
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "editor/edits/edit_operations.h"
#include "editor_fixture.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "shell/keyboard.h"

namespace glyphcave::test {

inline constexpr int LEVEL = 5;

// Everything of the editor a test play must leave as it found it.
struct EditorSnapshot {
    int level, cursorRow, cursorCol;
    bool selecting;
    int anchorRow, anchorCol;
    std::vector<uint8_t> clipboard;
    bool unsaved;
    size_t done, undone;
    std::string mapBytes;
    GameState game;
    EnemyTable enemies;
};

inline EditorSnapshot snapshot() {
    const EditorState& s = editorState;
    return EditorSnapshot{s.level,
                          s.cursorRow,
                          s.cursorCol,
                          s.selecting,
                          s.anchorRow,
                          s.anchorCol,
                          s.clipboard.glyphs,
                          s.unsaved,
                          undoHistory.done.size(),
                          undoHistory.undone.size(),
                          mapFileBytes(),
                          gameState,
                          enemyTable};
}

inline void expectSame(const EditorSnapshot& before, const EditorSnapshot& after,
                       const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(after.level, before.level);
    EXPECT_EQ(after.cursorRow, before.cursorRow);
    EXPECT_EQ(after.cursorCol, before.cursorCol);
    EXPECT_EQ(after.selecting, before.selecting);
    EXPECT_EQ(after.anchorRow, before.anchorRow);
    EXPECT_EQ(after.anchorCol, before.anchorCol);
    EXPECT_EQ(after.clipboard, before.clipboard);
    EXPECT_EQ(after.unsaved, before.unsaved);
    EXPECT_EQ(after.done, before.done);
    EXPECT_EQ(after.undone, before.undone);
    EXPECT_TRUE(after.mapBytes == before.mapBytes);
    EXPECT_EQ(std::memcmp(&after.game, &before.game, sizeof before.game), 0);
    EXPECT_EQ(std::memcmp(&after.enemies, &before.enemies, sizeof before.enemies), 0);
}

struct PlayedLevelTest : EditorTest {
    // Level 5: open floor on rows and columns 1..30, the start at 15, 15 with an exit two rows
    // above it; a wall at 20, 21. Then the editor as a designer leaves it: one change undone,
    // one kept (so unsaved), a copied rectangle, a marked one, the cursor off the start.
    void SetUp() override {
        EditorTest::SetUp();
        for (int row = 1; row <= 30; ++row) {
            drawRows(LEVEL, row, 1, {std::string(30, '.')});
        }
        drawRows(LEVEL, 13, 15, {"^"});
        drawRows(LEVEL, 15, 15, {"@"});
        drawRows(LEVEL, 20, 21, {"█"});
        goToLevel(LEVEL);
        cursorTo(3, 3);
        typeByte('2');
        typeByte(' ');
        cursorTo(4, 4);
        typeByte(' ');
        ctrl(KEY_Z);
        cursorTo(8, 8);
        typeKeyHolding(KEY_LEFT_SHIFT, KEY_RIGHT);
        ctrl(KEY_C);
        typeKeyHolding(KEY_LEFT_SHIFT, KEY_DOWN);
        cursorTo(20, 20);
        ASSERT_TRUE(editorState.unsaved);
        ASSERT_TRUE(editorState.selecting);
        ASSERT_EQ(undoHistory.undone.size(), 1u);
    }
};

}  // namespace glyphcave::test
