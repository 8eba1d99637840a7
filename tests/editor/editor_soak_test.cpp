// Random keys and mouse events on the editor: whatever is typed, nothing breaks and the state
// stays in its ranges; every change is undone again.
#include <random>

#include "editor/edits/undo_history.h"
#include "editor_fixture.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

struct EditorSoakTest : test::EditorTest {};

TEST_F(EditorSoakTest, RandomKeysAndMouseKeepTheEditorWhole) {
    std::mt19937 random(11);
    std::string original(MAP_FILE_BYTES, '\0');
    for (char& byte : original) {
        byte = static_cast<char>(random() % 4 == 0 ? random() : FLOOR_GLYPH);
    }
    test::writeFile("maps/soak.map", original);
    ASSERT_TRUE(openMap("maps/soak.map", "soak"));
    const std::vector<uint8_t> scans = {KEY_UP,        KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_PAGE_UP,
                                        KEY_PAGE_DOWN, KEY_F1,   KEY_C,    KEY_X,     KEY_V,
                                        KEY_Z,         KEY_Y,    KEY_H};
    const std::string bytes = "12345bBcfFpPlLgGvVoOeE 0123456789xyn\t\r\brRhHjJiIsSaA[]-";
    for (int step = 0; step < 2000; ++step) {
        const unsigned pick = random() % 10;
        if (pick < 4) {
            headless::queueTypedKey(scans[random() % scans.size()]);
        } else if (pick < 8) {
            headless::queueTypedByte(static_cast<uint8_t>(bytes[random() % bytes.size()]));
        } else if (pick == 8) {
            const uint8_t held = random() % 2 ? KEY_CTRL : KEY_LEFT_SHIFT;
            headless::queueEvent(
                KeyEvent{random() % 2 ? KeyEventKind::KEY_DOWN : KeyEventKind::KEY_UP, held});
        } else {
            const auto kind = static_cast<MouseEventKind>(random() % 4);
            headless::queueMouseEvent(MouseEvent{
                kind, static_cast<uint8_t>(random() % 4), static_cast<int8_t>(random() % 3 - 1),
                static_cast<int>(random() % 37 + 1), static_cast<int>(random() % 100 + 1)});
        }
        editorPass();
        const EditorState& s = editorState;
        ASSERT_FALSE(s.quit) << step;
        ASSERT_TRUE(s.level >= FIRST_LEVEL && s.level <= LAST_LEVEL) << step;
        ASSERT_TRUE(s.cursorRow >= 0 && s.cursorRow < LEVEL_SIDE) << step;
        ASSERT_TRUE(s.cursorCol >= 0 && s.cursorCol < LEVEL_SIDE) << step;
        ASSERT_TRUE(s.paletteEntry >= 0 && s.paletteEntry < TILE_GLYPH_COUNT) << step;
        ASSERT_EQ(s.mapPath, "maps/soak.map") << step;
        ASSERT_GE(s.findingsScroll, 0) << step;
        if (s.mode == EditorMode::FLOATING_PASTE) {
            ASSERT_TRUE(s.floatRow > -s.floating.rows && s.floatRow < LEVEL_SIDE) << step;
            ASSERT_TRUE(s.floatCol > -s.floating.cols && s.floatCol < LEVEL_SIDE) << step;
            ASSERT_EQ(s.floating.glyphs.size(),
                      static_cast<size_t>(s.floating.rows * s.floating.cols))
                << step;
        }
        if (s.mode != EditorMode::EDITING && s.mode != EditorMode::PROMPT && random() % 4 == 0) {
            headless::queueTypedByte(27);  // back to editing now and then; never leave the map
            editorPass();
        }
    }
    endEdit();
    int level;
    while (undoEdit(level)) {
    }
    EXPECT_TRUE(mapFileBytes() == original);
    EXPECT_EQ(test::readFile("maps/soak.map").size(), original.size());
}

}  // namespace
}  // namespace glyphcave
