#include "editor/map_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "editor/recovery.h"
#include "editor_fixture.h"

namespace glyphcave {
namespace {

using test::readFile;
using test::writeFile;

struct MapFilesTest : test::EditorTest {};

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

TEST_F(MapFilesTest, SavingChangesOnlyTheEditedBytesAndNeverWritesANewMapUnasked) {
    EXPECT_FALSE(test::fileExists("maps/test.map"));  // opened, not written
    const std::string original = randomBytes(MAP_FILE_BYTES, 3);
    writeFile("maps/test.map", original);
    ASSERT_TRUE(openMap("maps/test.map", "test"));
    EXPECT_FALSE(editorState.unsaved);
    cursorTo(2, 3);
    editorState.level = 5;
    typeByte('4');
    typeByte(' ');
    EXPECT_TRUE(editorState.unsaved);
    ctrl(KEY_S);
    EXPECT_FALSE(editorState.unsaved);
    EXPECT_NE(editorState.message.find("Saved maps/test.map"), std::string::npos);
    std::string expected = original;
    expected[6358] = static_cast<char>(EXIT_GLYPH);
    EXPECT_TRUE(readFile("maps/test.map") == expected);
    EXPECT_EQ(test::listFiles(), "data\nmaps\nmaps/test.map\n");
}

TEST_F(MapFilesTest, AMapOfAnyLengthOpensAsTheGameReadsIt) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{200}, size_t{93366}, size_t{MAP_FILE_BYTES},
                        size_t{100000}}) {
        const std::string bytes = randomBytes(size, static_cast<unsigned>(size));
        writeFile("maps/odd.map", bytes);
        ASSERT_TRUE(openMap("maps/odd.map", "odd")) << size;
        std::vector<uint8_t> raw(bytes.begin(), bytes.end());
        const std::string shown = mapFileBytes();
        loadMapBytes(raw.data(), raw.size());
        EXPECT_TRUE(shown == mapFileBytes()) << size;
        EXPECT_EQ(editorState.message.find("warning") == std::string::npos &&
                      editorState.message.find("bytes") == std::string::npos,
                  size == MAP_FILE_BYTES)
            << size << ": " << editorState.message;
        editorPass();  // and it draws
    }
    std::filesystem::create_directory("maps/folder.map");
    EXPECT_FALSE(openMap("maps/folder.map", "folder"));
    EXPECT_TRUE(editorState.messageIsError);
}

TEST_F(MapFilesTest, AMapThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
    // A folder in place of the map file: the rename cannot replace it.
    std::filesystem::create_directories("maps/locked.map/inside");
    editorState.mapPath = "maps/locked.map";
    typeByte(' ');
    ctrl(KEY_S);
    EXPECT_TRUE(editorState.unsaved);
    EXPECT_TRUE(editorState.messageIsError);
    EXPECT_NE(editorState.message.find("Cannot save maps/locked.map"), std::string::npos);
    EXPECT_NE(editorState.message.find("unchanged"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("maps/locked.map/inside"));
    EXPECT_NE(test::rowText(screen(), 19, 37).find("Cannot save"), std::string::npos);
    // Leaving asks, and a failed save stays in the editor.
    typeByte(27);
    EXPECT_EQ(editorState.mode, EditorMode::CONFIRM_LEAVE);
    typeByte('y');
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_FALSE(editorState.quit);
}

TEST_F(MapFilesTest, AMissingMapsFolderIsMadeOnSave) {
    std::filesystem::remove("maps");
    typeByte(' ');
    ctrl(KEY_S);
    EXPECT_TRUE(readFile("maps/test.map") == mapFileBytes());
}

TEST_F(MapFilesTest, ClosingWithUnsavedChangesKeepsThemForTheNextStart) {
    writeFile("maps/test.map", std::string(MAP_FILE_BYTES, '\0'));
    ASSERT_TRUE(openMap("maps/test.map", "test"));
    typeByte('4');
    typeByte(' ');
    const std::string edited = mapFileBytes();
    headless::requestClose();
    editorPass();
    EXPECT_TRUE(editorState.quit);
    EXPECT_TRUE(readFile("maps/test.map.recovered") == edited);
    EXPECT_TRUE(readFile("maps/test.map") == std::string(MAP_FILE_BYTES, '\0'));

    // The next start offers it; Y restores and leaves it until the map is saved.
    headless::resetHeadless();
    holdCloseRequests();
    resetEditorForTest();
    const char* arguments[] = {"map_edit.exe", "test"};
    ASSERT_TRUE(startEditor(2, arguments));
    EXPECT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
    editorPass();
    EXPECT_NE(test::rowText(screen(), 19, 37).find("Restore them? (Y/N)"), std::string::npos);
    typeByte('Y');
    EXPECT_TRUE(mapFileBytes() == edited);
    EXPECT_TRUE(editorState.unsaved);
    EXPECT_TRUE(test::fileExists("maps/test.map.recovered"));
    ctrl(KEY_S);
    EXPECT_FALSE(test::fileExists("maps/test.map.recovered"));
    EXPECT_TRUE(readFile("maps/test.map") == edited);

    // N, asked once more, throws it away; a close without changes leaves none.
    writeFile("maps/test.map.recovered", std::string(10, '\1'));
    ASSERT_TRUE(openMap("maps/test.map", "test"));
    typeByte('n');
    EXPECT_TRUE(test::fileExists("maps/test.map.recovered"));
    typeByte('y');
    EXPECT_FALSE(test::fileExists("maps/test.map.recovered"));
    EXPECT_TRUE(mapFileBytes() == edited);
    headless::requestClose();
    editorPass();
    EXPECT_FALSE(test::fileExists("maps/test.map.recovered"));
}

TEST_F(MapFilesTest, LeavingWithUnsavedChangesAsksFirst) {
    typeByte(' ');
    typeByte(27);
    EXPECT_EQ(editorState.mode, EditorMode::CONFIRM_LEAVE);
    EXPECT_NE(test::rowText(screen(), 19, 37).find("Save changes? (Y/N)"), std::string::npos);
    typeByte(27);  // back to editing
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    typeByte(27);
    typeByte('n');
    EXPECT_TRUE(editorState.quit);  // started with a name: leaving ends the editor
    EXPECT_FALSE(test::fileExists("maps/test.map"));

    resetEditorForTest();
    const char* arguments[] = {"map_edit.exe", "test"};
    ASSERT_TRUE(startEditor(2, arguments));
    typeByte(' ');
    typeByte(27);
    typeByte('Y');
    EXPECT_TRUE(editorState.quit);
    EXPECT_TRUE(readFile("maps/test.map") == mapFileBytes());
}

}  // namespace
}  // namespace glyphcave
