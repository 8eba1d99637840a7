#include "editor/files/map_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "editor/files/recovery_files.h"
#include "editor_fixture.h"
#include "shell/file_faults.h"
#include "support/not_under_node.h"

namespace glyphcave {
namespace {

using test::readFile;
using test::writeFile;

struct MapFilesTest : test::EditorTest {
    void TearDown() override {
        clearFileFaults();
        EditorTest::TearDown();
    }
};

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

// A map that fails while it is read is not opened: nothing of it is shown, and so nothing can be
// saved over it; the panel says why.
TEST_F(MapFilesTest, AMapThatFailsWhileItIsReadIsNotOpened) {
    // The first read of a whole map, or the read that would find the end of a short one.
    for (size_t size : {size_t{MAP_FILE_BYTES}, size_t{200}}) {
        SCOPED_TRACE(size);
        const std::string original = randomBytes(size, 5);
        writeFile("maps/cave.map", original);
        clearFileFaults();
        armFileFault(FileCall::READ, size == MAP_FILE_BYTES ? 1 : 2, FaultKind::FAIL);
        EXPECT_FALSE(openMap("maps/cave.map", "cave"));
        EXPECT_TRUE(editorState.messageIsError);
        EXPECT_EQ(editorState.message,
                  "Cannot open maps/cave.map: " + std::string(std::strerror(EIO)));
        EXPECT_EQ(editorState.mapPath, "maps/test.map") << "the map open before stays open";
        clearFileFaults();
        EXPECT_TRUE(readFile("maps/cave.map") == original);
    }
}

// With the maps folder taking no new file (the first new file refused, as a read-only folder
// does), Ctrl+S writes over the map itself; when that fails halfway the panel says where the old
// map is kept, and it is there whole.
TEST_F(MapFilesTest, ASaveInPlaceThatFailsSaysWhereTheOldMapIs) {
    const std::string original = randomBytes(MAP_FILE_BYTES, 6);
    writeFile("maps/test.map", original);
    ASSERT_TRUE(openMap("maps/test.map", "test"));
    typeByte(' ');
    armFileFault(FileCall::CREATE, 1, FaultKind::FAIL, EACCES);
    armFileFault(FileCall::TRUNCATE, 1, FaultKind::FAIL);
    ctrl(KEY_S);
    clearFileFaults();
    EXPECT_TRUE(editorState.unsaved);
    EXPECT_TRUE(editorState.messageIsError);
    EXPECT_EQ(editorState.message, "Cannot save maps/test.map: " + std::string(std::strerror(EIO)) +
                                       "; its old bytes are kept in maps/test.map.bak");
    EXPECT_TRUE(readFile("maps/test.map.bak") == original);

    // Without a fault the same save goes through, and the copy goes with it.
    armFileFault(FileCall::CREATE, 1, FaultKind::FAIL, EACCES);
    ctrl(KEY_S);
    clearFileFaults();
    EXPECT_FALSE(editorState.unsaved);
    EXPECT_TRUE(readFile("maps/test.map") == mapFileBytes());
    EXPECT_EQ(test::listFiles(), "data\nmaps\nmaps/test.map\nmaps/test.map.bak\n")
        << "the copy of the failed save stays for the player";
}

// Another editor saves the same map meanwhile (a new file renamed over it): Ctrl+S asks before
// it writes over that change. C keeps it; A saves this editor's work as a new map; O writes
// over it. A save with no change on disk since asks nothing.
TEST_F(MapFilesTest, ASaveElsewhereSinceTheMapWasOpenedIsNotWrittenOverUnasked) {
    const std::string theirs = randomBytes(MAP_FILE_BYTES, 5);
    writeFile("maps/shared.map", randomBytes(MAP_FILE_BYTES, 4));
    ASSERT_TRUE(openMap("maps/shared.map", "shared"));
    typeByte(' ');
    ctrl(KEY_S);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING) << "nothing changed on disk";
    EXPECT_TRUE(readFile("maps/shared.map") == mapFileBytes());

    typeByte('4');
    typeByte(' ');
    writeFile("maps/shared.map.other", theirs);
    std::filesystem::rename("maps/shared.map.other", "maps/shared.map");
    for (const int cancel : {int{'c'}, 27}) {
        ctrl(KEY_S);
        ASSERT_EQ(editorState.mode, EditorMode::CONFIRM_OVERWRITE);
        EXPECT_NE(test::rowText(screen(), 19, 37).find("maps/shared.map was saved elsewhere"),
                  std::string::npos);
        typeByte(cancel);
        EXPECT_EQ(editorState.mode, EditorMode::EDITING);
        EXPECT_TRUE(editorState.unsaved);
        EXPECT_TRUE(readFile("maps/shared.map") == theirs);
    }

    ctrl(KEY_S);
    typeByte('a');
    ASSERT_EQ(editorState.mode, EditorMode::PROMPT);
    typeText("mine\r");
    EXPECT_TRUE(readFile("maps/mine.map") == mapFileBytes());
    EXPECT_TRUE(readFile("maps/shared.map") == theirs);

    ASSERT_TRUE(openMap("maps/shared.map", "shared"));
    typeByte(' ');
    writeFile("maps/shared.map", randomBytes(MAP_FILE_BYTES + 1, 6));  // written in place
    ctrl(KEY_S);
    ASSERT_EQ(editorState.mode, EditorMode::CONFIRM_OVERWRITE);
    typeByte('O');
    EXPECT_FALSE(editorState.unsaved);
    EXPECT_TRUE(readFile("maps/shared.map") == mapFileBytes());
}

// A map file longer than a map (here 4 GB, mostly a hole) opens with a warning; Ctrl+S asks
// before it cuts the file to a map's length, and N keeps every byte.
TEST_F(MapFilesTest, ALongMapIsCutOnlyWhenThePlayerSaysSo) {
    NOT_UNDER_NODE("a file of 4 GB, past what a 32-bit build reads");
    writeFile("maps/huge.map", randomBytes(MAP_FILE_BYTES, 7));
    ASSERT_EQ(truncate("maps/huge.map", 4LL << 30), 0);
    ASSERT_TRUE(openMap("maps/huge.map", "huge"));
    EXPECT_NE(editorState.message.find("4294967296 bytes"), std::string::npos);
    typeByte(' ');
    ctrl(KEY_S);
    EXPECT_EQ(editorState.mode, EditorMode::CONFIRM_CUT);
    EXPECT_NE(test::rowText(screen(), 19, 37).find("The file is 4294967296 bytes"),
              std::string::npos);
    typeByte('n');
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_TRUE(editorState.unsaved);
    EXPECT_EQ(std::filesystem::file_size("maps/huge.map"), 4ULL << 30);

    ctrl(KEY_S);
    typeByte('y');
    EXPECT_FALSE(editorState.unsaved);
    EXPECT_TRUE(readFile("maps/huge.map") == mapFileBytes());
    ctrl(KEY_S);  // a map's length now: no question
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_NE(editorState.message.find("Saved"), std::string::npos);
}

// A map name too long for a temporary or a recovery name beside it (251 bytes and ".map") still
// saves, and its unsaved changes are still kept and offered.
TEST_F(MapFilesTest, AMapWithALongNameSavesAndRecovers) {
    const std::string name(247, 'a');
    const std::string path = "maps/" + name + ".map";
    ASSERT_TRUE(openMap(path, name));
    typeByte(' ');
    ctrl(KEY_S);
    EXPECT_FALSE(editorState.unsaved) << editorState.message;
    EXPECT_TRUE(readFile(path) == mapFileBytes());
    typeByte('4');
    typeByte(' ');
    const std::string edited = mapFileBytes();
    ASSERT_TRUE(writeRecovery());
    ASSERT_TRUE(recoveryWaiting(path));
    EXPECT_LE(std::filesystem::path(recoveryPathOf(path)).filename().string().size(), 255u);
    EXPECT_NE(recoveryPathOf(path), recoveryPathOf("maps/" + name + "b.map"));
    ASSERT_TRUE(openMap(path, name));
    EXPECT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
    typeByte('y');
    EXPECT_TRUE(mapFileBytes() == edited);
}

// Ctrl+S by a player (nobody) on a map he may write in a maps folder he may not: saved in place
// when his working folder takes the copy of the old map, refused with the map untouched when it
// does not, and save as offered instead. Returns the child's status: 0 as expected, 1 not, 2 when
// it could not become nobody.
int saveAsNobodyInAReadOnlyMapsFolder(const std::filesystem::path& folder, bool folderWritable,
                                      const std::string& original) {
    namespace fs = std::filesystem;
    fs::permissions(folder, folderWritable ? fs::perms::all : fs::perms(0755));
    fs::permissions("maps", fs::perms(0555));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        if (!openMap("maps/test.map", "test")) {
            _exit(1);
        }
        test::EditorTest::typeByte(' ');
        test::EditorTest::ctrl(KEY_S);
        const std::string onDisk = test::readFile("maps/test.map");
        // Refused, the map untouched; save as is offered in its place.
        const bool expected = folderWritable
                                  ? !editorState.unsaved && onDisk == mapFileBytes()
                                  : editorState.unsaved && onDisk == original &&
                                        editorState.mode == EditorMode::PROMPT &&
                                        editorState.promptKind == PromptKind::SAVE_AS_NAME;
        _exit(expected ? 0 : 1);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    fs::permissions("maps", fs::perms::owner_all);
    return WEXITSTATUS(status);
}

TEST_F(MapFilesTest, AWritableMapInAReadOnlyMapsFolderIsSavedWithACopyKeptFirst) {
    NOT_UNDER_NODE("a child process that becomes another user");
    const std::string original = randomBytes(MAP_FILE_BYTES, 8);
    for (bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable);
        writeFile("maps/test.map", original);
        std::filesystem::permissions("maps/test.map", std::filesystem::perms(0666));
        EXPECT_EQ(saveAsNobodyInAReadOnlyMapsFolder(work.folder, folderWritable, original), 0)
            << "1: not as expected; 2: could not become nobody";
        EXPECT_EQ(test::listFiles(), "data\nmaps\nmaps/test.map\n") << "no copy is left";
    }
}

}  // namespace
}  // namespace glyphcave
