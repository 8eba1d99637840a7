#include "editor/files/map_chooser.h"

#include "editor_fixture.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using test::rowText;
using test::writeFile;

// The files are made before startEditor so that the list can find them. zeta is written before
// alpha to show that the list is sorted, while notes.txt and the directory folder.map must both
// stay out of it.
struct MapChooserTest : test::EditorTest {
    void SetUp() override {
        EditorTest::SetUp();
        resetEditorForTest();
        writeFile("data/default.map", std::string(MAP_FILE_BYTES, '\0'));
        writeFile("maps/zeta.map", "");
        writeFile("maps/alpha.map", "");
        writeFile("maps/notes.txt", "");
        std::filesystem::create_directory("maps/folder.map");
        const char* arguments[] = {"map_edit.exe", ""};
        ASSERT_TRUE(startEditor(2, arguments));
        editorPass();
    }
};

TEST_F(MapChooserTest, ListsTheDefaultMapTheNamedMapsAndANewOne) {
    EXPECT_EQ(editorState.mode, EditorMode::CHOOSER);
    EXPECT_EQ(rowText(screen(), 3, 3, 20), " data/default.map ");
    EXPECT_EQ(rowText(screen(), 4, 3, 20), " maps/alpha.map   ");
    EXPECT_EQ(rowText(screen(), 5, 3, 20), " maps/zeta.map    ");
    EXPECT_EQ(rowText(screen(), 6, 3, 20), " new map ...      ");
    EXPECT_EQ(rowText(screen(), 7, 3, 20), std::string(18, ' '));
    // Entries count from 0, so two steps down from data/default.map reach entry 2, maps/zeta.map.
    // That file has no bytes and still opens.
    typeKey(KEY_DOWN);
    typeKey(KEY_DOWN);
    typeByte(13);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_EQ(editorState.mapPath, "maps/zeta.map");
    EXPECT_EQ(editorState.mapName, "zeta");
    // Leaving a map goes back to the list; Escape there ends the editor.
    typeByte(27);
    EXPECT_EQ(editorState.mode, EditorMode::CHOOSER);
    typeByte(27);
    EXPECT_TRUE(editorState.quit);
}

TEST_F(MapChooserTest, ANewMapNeedsANameThatStaysInTheMapsFolder) {
    const std::string before = test::listFiles();
    for (const char* refused : {"../up", "a b", "x/y", "/abs", "dot.map", "ü", ""}) {
        // Entry 3 is "new map ...", after the default map, alpha and zeta. It is set afresh for
        // each name, so the loop doesn't depend on where a refusal leaves the highlight.
        editorState.chooserEntry = 3;
        typeByte(13);
        ASSERT_EQ(editorState.mode, EditorMode::PROMPT) << refused;
        typeText(std::string(refused) + "\r");
        EXPECT_EQ(editorState.mode, EditorMode::CHOOSER) << refused;
        EXPECT_TRUE(editorState.messageIsError) << refused;
        EXPECT_NE(test::pageText(screen()).find("refused"), std::string::npos) << refused;
    }
    EXPECT_EQ(test::listFiles(), before);
    editorState.chooserEntry = 3;
    typeByte(13);
    typeText("My-cave_2\r");
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_EQ(editorState.mapPath, "maps/My-cave_2.map");
    EXPECT_EQ(test::listFiles(), before);  // written only when saved
    ctrl(KEY_S);
    EXPECT_TRUE(test::fileExists("maps/My-cave_2.map"));
    // Escape in the name entry goes back to the list.
    typeByte(27);
    // The map just saved is a third file under maps, which moves "new map ..." from entry 3 to 4.
    editorState.chooserEntry = 4;
    typeByte(13);
    typeText("abc");
    typeByte(27);
    EXPECT_EQ(editorState.mode, EditorMode::CHOOSER);
}

TEST(EditorArguments, NoneOrOneEmptyShowsTheChooserOneNameOpensItsMap) {
    test::WorkFolder work;
    work.enter();
    // A bare name gets the folder and ending added, and a given ".map" is not doubled. "cave
    // 2.map" is no valid new name but opens because the file exists; "cave 3" has no file to fall
    // back on.
    struct Case {
        std::vector<const char*> arguments;
        bool starts;
        EditorMode mode;
        const char* path;
    } cases[] = {
        {{"map_edit.exe"}, true, EditorMode::CHOOSER, ""},
        {{"map_edit.exe", ""}, true, EditorMode::CHOOSER, ""},
        {{"map_edit.exe", "cave"}, true, EditorMode::EDITING, "maps/cave.map"},
        {{"map_edit.exe", "../cave"}, false, EditorMode::CHOOSER, ""},
        {{"map_edit.exe", "a", "b"}, false, EditorMode::CHOOSER, ""},
        {{"map_edit.exe", "cave.map"}, true, EditorMode::EDITING, "maps/cave.map"},
        {{"map_edit.exe", "cave 2.map"}, true, EditorMode::EDITING, "maps/cave 2.map"},
        {{"map_edit.exe", "cave 3"}, false, EditorMode::CHOOSER, ""},  // no such file
        {{"map_edit.exe", "-"}, true, EditorMode::EDITING, "data/default.map"},
        {{"map_edit.exe", "data/default.map"}, true, EditorMode::EDITING, "data/default.map"},
        {{"map_edit.exe", "folder"}, true, EditorMode::CHOOSER, ""},  // it says why
    };
    test::writeFile("maps/cave 2.map", "");
    test::writeFile("data/default.map", "");
    std::filesystem::create_directory("maps/folder.map");
    for (const Case& c : cases) {
        resetEditorForTest();
        // The vector has no null pointer after its last argument, so the count alone marks the
        // end.
        EXPECT_EQ(startEditor(static_cast<int>(c.arguments.size()), c.arguments.data()), c.starts)
            << c.arguments.size();
        EXPECT_EQ(editorState.mode, c.mode);
        EXPECT_EQ(editorState.mapPath, c.path);
    }
    // Each round resets the editor, so these two checks see just the last case, "folder"; it must
    // stay last in the table.
    EXPECT_TRUE(editorState.messageIsError);
    EXPECT_FALSE(editorState.startedByName);
    // No maps/cave.map appears, though two cases opened that path: opening a map that has no file
    // writes nothing.
    EXPECT_EQ(test::listFiles(),
              "data\ndata/default.map\nmaps\nmaps/cave 2.map\nmaps/folder.map\n");
    work.leave();
}

// Both lists of maps say how many levels each map plays, in a column right of the names.
TEST_F(MapChooserTest, TheListsSayHowManyLevelsEachMapPlays) {
    std::string five(MAP_FILE_BYTES, '\0');
    for (int level = 1; level <= 5; ++level) {
        five[static_cast<size_t>(mapTileOffset(10, 10, level))] = static_cast<char>(FLOOR_GLYPH);
    }
    writeFile("maps/alpha.map", five);
    typeByte(27);
    resetEditorForTest();
    const char* arguments[] = {"map_edit.exe", ""};
    ASSERT_TRUE(startEditor(2, arguments));
    editorPass();
    EXPECT_EQ(rowText(screen(), 3, 3, 40), " data/default.map   (1 level)         ");
    EXPECT_EQ(rowText(screen(), 4, 3, 40), " maps/alpha.map     (5 levels)        ");
    EXPECT_EQ(rowText(screen(), 5, 3, 40), " maps/zeta.map      (1 level)         ");
    // The import picker over the overview of a map, the same.
    typeByte(13);
    typeByte('o');
    typeByte('i');
    ASSERT_EQ(editorState.mode, EditorMode::IMPORT_CHOOSER);
    EXPECT_EQ(rowText(screen(), 4, 3, 40), " maps/alpha.map     (5 levels)        ");
}

}  // namespace
}  // namespace glyphcave
