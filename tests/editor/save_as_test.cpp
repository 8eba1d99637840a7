// Save as, and Ctrl+S where the map itself may not be written: the changes always find a place.
#include "editor/files/save_as.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/files/map_chooser.h"
#include "editor/view/screen_layout.h"
#include "editor_fixture.h"
#include "levels/map_folder.h"
#include "levels/map_selection.h"
#include "shell/file_faults.h"
#include "support/not_under_node.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

using test::fileExists;
using test::readFile;
using test::writeFile;

// A map of full length made of one repeated byte; a test compares a file with it to see that
// nothing has written there.
const std::string SHIPPED(MAP_FILE_BYTES, '\x02');

struct SaveAsTest : test::EditorTest {
    static void change() {
        typeByte('4');
        typeByte(' ');
    }
    // Shift is held around the whole Ctrl+S. The last pass takes in its release, so that the name
    // typed next does not arrive with Shift still down.
    static void ctrlShiftS() {
        headless::queueKeyDown(KEY_LEFT_SHIFT);
        ctrl(KEY_S);
        headless::queueKeyUp(KEY_LEFT_SHIFT);
        editorPass();
    }
    // The panel's lines from `row` on, each without its trailing blanks, joined.
    static std::string panelFrom(int row, int count, int col = PANEL_COLUMN) {
        // Joining the rows without a break lets a name that is split over several of them be found
        // as one piece.
        std::string text;
        for (int i = 0; i < count; ++i) {
            std::string line = test::rowText(screen(), row + i, col);
            // For "ab  " the last non-blank is at 1 and the cut starts at 2. On a blank row
            // find_last_not_of returns npos, and npos + 1 wraps to 0, which empties the line.
            line.erase(line.find_last_not_of(' ') + 1);
            text += line;
        }
        return text;
    }
};

TEST_F(SaveAsTest, CtrlShiftSSavesUnderANewNameAndEditsThatMapFromThen) {
    writeFile("maps/test.map", SHIPPED);
    // Six bytes are no whole map, but the question before replacing depends on the name being
    // taken, and the odd content shows whether N left the file alone.
    writeFile("maps/other.map", "theirs");
    ASSERT_TRUE(openMap("maps/test.map", "test"));
    change();
    const std::string edited = mapFileBytes();

    ctrlShiftS();
    EXPECT_EQ(editorState.mode, EditorMode::PROMPT);
    // The space makes the name invalid; '\r' is the Enter that ends the prompt.
    typeText("no good\r");  // refused: nothing written, still the old map
    EXPECT_TRUE(editorState.messageIsError);
    EXPECT_EQ(editorState.mapPath, "maps/test.map");

    // A map of that name is there: asked first; N keeps it.
    ctrlShiftS();
    typeText("other\r");
    EXPECT_EQ(editorState.mode, EditorMode::CONFIRM_REPLACE);
    editorPass();
    EXPECT_NE(panelFrom(19, 2).find("maps/other.map is there already. Replace it? (Y/N)"),
              std::string::npos);
    typeByte('n');
    EXPECT_EQ(readFile("maps/other.map"), "theirs");
    EXPECT_TRUE(editorState.unsaved);

    ctrlShiftS();
    typeText("copy\r");
    // The changes go to the new file while the old map keeps its bytes, and the new path becomes
    // the one a later Ctrl+S writes.
    EXPECT_TRUE(readFile("maps/copy.map") == edited);
    EXPECT_TRUE(readFile("maps/test.map") == SHIPPED);
    EXPECT_EQ(editorState.mapPath, "maps/copy.map");
    EXPECT_EQ(editorState.mapName, "copy");
    EXPECT_FALSE(editorState.unsaved);

    // From then on Ctrl+S writes the new map.
    cursorTo(6, 6);
    change();
    ctrl(KEY_S);
    EXPECT_TRUE(readFile("maps/copy.map") == mapFileBytes());
    EXPECT_TRUE(readFile("maps/test.map") == SHIPPED);

    ctrlShiftS();
    typeText("other\r");
    // Y does what N held back above: the other file is overwritten and becomes the open map.
    typeByte('y');
    EXPECT_TRUE(readFile("maps/other.map") == mapFileBytes());
    EXPECT_EQ(editorState.mapPath, "maps/other.map");
}

TEST_F(SaveAsTest, CtrlSOnTheGamesOwnCaveOffersSaveAsAndNeverWritesIt) {
    writeFile(DEFAULT_MAP_PATH, SHIPPED);
    ASSERT_TRUE(openMap(DEFAULT_MAP_PATH, "default"));
    change();
    const std::string edited = mapFileBytes();
    // Two ways to the same prompt: Ctrl+S, then Escape with Y at the "Save changes?" question. The
    // second must not quit, as the changes have no place on disk yet.
    for (bool leaving : {false, true}) {
        if (leaving) {
            typeByte(27);
            typeByte('y');  // "Save changes?" offers save as too
        } else {
            ctrl(KEY_S);
        }
        EXPECT_EQ(editorState.mode, EditorMode::PROMPT) << leaving;
        EXPECT_EQ(editorState.promptKind, PromptKind::SAVE_AS_NAME) << leaving;
        EXPECT_FALSE(editorState.quit) << leaving;
        EXPECT_NE(panelFrom(18, 1).find("data/default.map is the game's own cave"),
                  std::string::npos)
            << leaving;
        EXPECT_TRUE(readFile(DEFAULT_MAP_PATH) == SHIPPED) << leaving;
        // Escape closes the name prompt with the changes still unsaved, so the next round and the
        // save after the loop start from the same edited map.
        typeByte(27);
    }
    ctrl(KEY_S);
    typeText("mine\r");
    EXPECT_TRUE(readFile("maps/mine.map") == edited);
    EXPECT_TRUE(readFile(DEFAULT_MAP_PATH) == SHIPPED);
}

// The installed game's sample maps are links into a folder the player may not write. Run as
// nobody, since the superuser may write anywhere.
TEST_F(SaveAsTest, CtrlSOnAMapThePlayerMayNotWriteOffersSaveAs) {
    namespace fs = std::filesystem;
    fs::create_directory("shipped");
    writeFile("shipped/sample.map", SHIPPED);
    // A link's relative target is resolved from the folder the link is in, hence the "../" in
    // front of shipped.
    fs::create_symlink("../shipped/sample.map", "maps/sample.map");
    // Without write permission on the folder a new file cannot take the old one's place, and
    // without it on the file the map cannot be written over either. Both ways of saving are closed
    // to nobody.
    fs::permissions("shipped", static_cast<fs::perms>(0555));
    fs::permissions("shipped/sample.map", static_cast<fs::perms>(0444));
    // The child runs as another user and still has to create maps/sample-mine.map, so the working
    // folder and maps are opened to everyone.
    for (const char* open : {".", "maps"}) {
        fs::permissions(open, fs::perms::all);
    }
    // Giving up the superuser's rights cannot be undone, so it happens in a child process and the
    // test keeps its own. The group is changed first, because after setuid the process may no
    // longer change it. A different exit status for each step tells where the child stopped: 2 no
    // change of user, 3 map not opened, 4 no offer, 5 wrong result.
    EXPECT_EXIT(
        {
            constexpr uid_t NOBODY = 65534;
            if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
                std::fputs("cannot become nobody\n", stderr);
                std::exit(2);
            }
            if (!openMap("maps/sample.map", "sample")) {
                std::exit(3);
            }
            change();
            const std::string edited = mapFileBytes();
            ctrl(KEY_S);
            if (editorState.mode != EditorMode::PROMPT ||
                editorState.message.find("You may not write maps/sample.map") ==
                    std::string::npos) {
                std::fprintf(stderr, "no offer: %s\n", editorState.message.c_str());
                std::exit(4);
            }
            typeText("sample-mine\r");
            std::exit(readFile("maps/sample-mine.map") == edited &&
                              editorState.mapPath == "maps/sample-mine.map"
                          ? 0
                          : 5);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(readFile("shipped/sample.map") == SHIPPED);
    // Files cannot be removed from a folder without write permission, so the owner gets it back
    // for the cleanup.
    fs::permissions("shipped", fs::perms::owner_all);
}

// A linked map is written in place, after a copy of its old bytes is kept: where no copy can be
// kept, that is what the panel says, not that the map may not be written.
TEST_F(SaveAsTest, CtrlSWhereNoCopyCanBeKeptSaysSoAndOffersSaveAs) {
    NOT_UNDER_NODE("hard links");
    writeFile("maps/linked.map", SHIPPED);
    std::filesystem::create_hard_link("maps/linked.map", "elsewhere.map");
    ASSERT_TRUE(openMap("maps/linked.map", "linked"));
    change();
    armFileFault(FileCall::CREATE, 1, FaultKind::FAIL, EACCES);  // the copy beside it
    armFileFault(FileCall::CREATE, 2, FaultKind::FAIL, EACCES);  // and in the working folder
    ctrl(KEY_S);
    clearFileFaults();
    EXPECT_EQ(editorState.mode, EditorMode::PROMPT);
    EXPECT_EQ(editorState.message.find("You may not write"), std::string::npos)
        << editorState.message;
    EXPECT_NE(editorState.message.find("No copy of maps/linked.map could be kept"),
              std::string::npos)
        << editorState.message;
    EXPECT_TRUE(readFile("maps/linked.map") == SHIPPED);
}

TEST_F(SaveAsTest, NamePromptsTakeTheHundredCharactersANameMayHave) {
    const std::string name(MAP_NAME_LIMIT, 'n');
    openChooser();
    // One past the last path is the chooser's entry for a new name; Enter on it opens the name
    // prompt.
    editorState.chooserEntry = static_cast<int>(editorState.chooserPaths.size());
    typeByte(13);
    typeText(name + "x");  // one more than a name may have is not taken
    // The "_" directly after the name is the prompt's cursor: had the extra "x" been taken, it
    // would stand between them.
    EXPECT_NE(panelFrom(35, 3, 1).find(name + "_"), std::string::npos) << panelFrom(35, 3, 1);
    typeByte(13);
    EXPECT_EQ(editorState.mapName, name);
    EXPECT_EQ(editorState.mapPath, "maps/" + name + ".map");

    change();
    ctrlShiftS();
    typeText(name);
    EXPECT_NE(panelFrom(19, 3).find(name + "_"), std::string::npos) << panelFrom(19, 3);
    // The prompt is already full, so the "x" is dropped here too. The name is that of the open
    // map, and Enter saves it without a further question.
    typeText("x\r");
    EXPECT_TRUE(readFile("maps/" + name + ".map") == mapFileBytes());
}

}  // namespace
}  // namespace glyphcave
