// Recovery files: kept ones are never lost, odd ones never restored unasked, unsaved work is
// written every 30 s and at exit.
#include "editor/files/recovery_files.h"

#include <cstdlib>
#include <string>

#include "editor/files/map_chooser.h"
#include "editor/files/recovery_offer.h"
#include "editor_fixture.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

using test::fileExists;
using test::readFile;
using test::writeFile;

struct RecoveryTest : test::EditorTest {
    // A map on disk and a kept recovery file of it that differs from it in one cell.
    std::string onDisk = std::string(MAP_FILE_BYTES, '\0');
    std::string kept;

    // Both files must be on disk before openMap, which is what finds the recovery file. The editor
    // is left at the offer, so a test has to answer it before its keys can edit the map.
    void keepOne() {
        writeFile("maps/test.map", onDisk);
        kept = onDisk;
        kept[mapTileOffset(3, 3, 1)] = static_cast<char>(EXIT_GLYPH);
        writeFile("maps/test.map.recovered", kept);
        ASSERT_TRUE(openMap("maps/test.map", "test"));
        ASSERT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
    }
    // '4' picks the exit glyph and the space puts it at the cursor. A test that changes the map
    // again moves the cursor first, so that the glyph lands on a fresh cell.
    static void change() {
        typeByte('4');
        typeByte(' ');
        ASSERT_TRUE(editorState.unsaved);
    }
    // Two panel rows read as one string, because a message can run on from row 19 to row 20.
    static std::string panelMessage() {
        return test::rowText(screen(), 19, 37) + test::rowText(screen(), 20, 37);
    }
};

TEST_F(RecoveryTest, AFileKeptAtTheOfferOutlivesSavesClosesAndLeaving) {
    editorState.startedByName = false;  // leaving goes back to the chooser
    keepOne();
    // Escape at the offer neither restores nor deletes: the map from disk stays open for editing
    // and the file stays where it is.
    typeByte(27);
    EXPECT_EQ(editorState.message, "The recovery file is kept for the next time");

    // A save of other changes leaves it alone.
    change();
    // A save clears away the recovery file of its own session, but this one was declined at the
    // offer and does not belong to it.
    ctrl(KEY_S);
    EXPECT_FALSE(editorState.unsaved);
    EXPECT_TRUE(readFile("maps/test.map.recovered") == kept);

    // Leaving with N throws away only what this session wrote.
    cursorTo(5, 5);
    change();
    // One second past the interval, so the new changes are due to be written. The plain
    // ".recovered" name is taken by the kept file, and so they go to ".recovered.2".
    headless::advanceClock(RECOVERY_INTERVAL_SECONDS + 1);
    editorPass();
    editorPass();
    EXPECT_TRUE(fileExists("maps/test.map.recovered.2"));
    typeByte(27);
    typeByte('n');
    EXPECT_FALSE(fileExists("maps/test.map.recovered.2"));
    EXPECT_TRUE(readFile("maps/test.map.recovered") == kept);

    // A close keeps the new changes beside it, numbered.
    ASSERT_TRUE(openMap("maps/test.map", "test"));
    // Opening the map found the kept file again; the offer has to be put off once more before keys
    // reach the map.
    typeByte(27);
    cursorTo(7, 7);
    change();
    const std::string mine = mapFileBytes();
    // A close request asks no question, unlike Escape: the pass that sees it writes the changes to
    // the next free name.
    headless::requestClose();
    editorPass();
    EXPECT_TRUE(readFile("maps/test.map.recovered") == kept);
    EXPECT_TRUE(readFile("maps/test.map.recovered.2") == mine);
    EXPECT_EQ(waitingRecoveries("maps/test.map"),
              (std::vector<std::string>{"maps/test.map.recovered", "maps/test.map.recovered.2"}));
}

TEST_F(RecoveryTest, NAsksOnceMoreAndThenOffersTheNextFile) {
    keepOne();
    // Written after the map was opened, so it can be offered below only if the folder is looked at
    // again once the first file is gone.
    writeFile("maps/test.map.recovered.2", onDisk);
    typeByte('n');
    EXPECT_EQ(editorState.mode, EditorMode::CONFIRM_DISCARD_RECOVERY);
    EXPECT_NE(panelMessage().find("Delete the kept changes for good? (Y/N)"), std::string::npos);
    typeByte('n');  // back to the offer, nothing deleted
    EXPECT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
    EXPECT_TRUE(fileExists("maps/test.map.recovered"));
    typeByte('n');
    typeByte('y');
    EXPECT_FALSE(fileExists("maps/test.map.recovered"));
    EXPECT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
    EXPECT_EQ(editorState.offeredRecovery, "maps/test.map.recovered.2");
    typeByte('y');
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    // The second file holds the same bytes as the map on disk, yet restoring it still counts as an
    // unsaved change.
    EXPECT_TRUE(editorState.unsaved);
}

TEST_F(RecoveryTest, AFileThatIsNoWholeMapIsOfferedWithItsLengthAndAskedAgain) {
    writeFile("maps/test.map", std::string(MAP_FILE_BYTES, '\x05'));
    for (size_t length : {size_t{0}, size_t{120}, size_t{MAP_FILE_BYTES + 7}}) {
        writeFile("maps/test.map.recovered", std::string(length, '\x07'));
        ASSERT_TRUE(openMap("maps/test.map", "test")) << length;
        editorPass();
        const std::string shown = panelMessage();
        EXPECT_NE(shown.find("(" + std::to_string(length) + " bytes, a whole"), std::string::npos)
            << length << ": " << shown;
        EXPECT_NE(shown.find("has " + std::to_string(MAP_FILE_BYTES) + ")"), std::string::npos)
            << length << ": " << shown;
        typeByte('y');
        EXPECT_EQ(editorState.mode, EditorMode::CONFIRM_PARTIAL_RESTORE) << length;
        // A short file reads as zeros beyond its end; a long one loses what lies beyond a map.
        const std::string asked = recoveryQuestion();
        const bool longer = length > MAP_FILE_BYTES;
        EXPECT_EQ(asked.find("the rest reads as zeros") != std::string::npos, !longer) << asked;
        EXPECT_EQ(
            asked.find("the " + std::to_string(length - MAP_FILE_BYTES) + " bytes beyond a map's " +
                       std::to_string(MAP_FILE_BYTES) + " are dropped") != std::string::npos,
            longer)
            << asked;
        EXPECT_FALSE(editorState.unsaved) << length;
        EXPECT_TRUE(mapFileBytes() == std::string(MAP_FILE_BYTES, '\x05')) << length;
        typeByte('n');  // back to the offer
        EXPECT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY) << length;
        typeByte('y');
        typeByte('y');
        EXPECT_TRUE(editorState.unsaved) << length;
        std::string expected = std::string(std::min(length, size_t{MAP_FILE_BYTES}), '\x07');
        expected.resize(MAP_FILE_BYTES, '\0');
        EXPECT_TRUE(mapFileBytes() == expected) << length;
        EXPECT_TRUE(readFile("maps/test.map") == std::string(MAP_FILE_BYTES, '\x05')) << length;
    }
}

// A save in place that did not end leaves NAME.map.bak, the map's bytes from before it, while
// the map may be half written: it is offered when the map opens, as a recovery file is. Y takes
// it up as unsaved work (into a recovery file, so the name is free again), N then Y deletes it,
// Escape keeps it.
TEST_F(RecoveryTest, ACopyLeftByASaveThatDidNotEndIsOffered) {
    struct Case {
        const char* keys;
        bool restored, copyStays;
        const char* told;
    };
    const Case cases[] = {
        {"y", true, false, "Restored the map as it was before the save that did not end"},
        {"ny", false, false, "The copy is deleted"},
        {"\x1b", false, true, "The copy is kept for the next time"},
    };
    std::string before(MAP_FILE_BYTES, '\x05');
    before[mapTileOffset(3, 3, 1)] = static_cast<char>(EXIT_GLYPH);
    const std::string halfWritten =
        std::string(MAP_FILE_BYTES / 2, '\x06') + before.substr(MAP_FILE_BYTES / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        writeFile("maps/test.map", halfWritten);
        writeFile("maps/test.map.bak", before);
        ASSERT_TRUE(openMap("maps/test.map", "test"));
        ASSERT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
        EXPECT_NE(recoveryQuestion().find("A save of this map did not end: its bytes from before "
                                          "it are kept in maps/test.map.bak"),
                  std::string::npos)
            << recoveryQuestion();
        for (const char* key = c.keys; *key; ++key) {
            typeByte(static_cast<uint8_t>(*key));
        }
        EXPECT_EQ(editorState.mode, EditorMode::EDITING);
        EXPECT_EQ(editorState.message.rfind(c.told, 0), 0u) << editorState.message;
        EXPECT_EQ(fileExists("maps/test.map.bak"), c.copyStays);
        EXPECT_EQ(editorState.unsaved, c.restored);
        EXPECT_TRUE(mapFileBytes() == (c.restored ? before : halfWritten));
        EXPECT_EQ(fileExists("maps/test.map.recovered"), c.restored);
        if (c.restored) {
            EXPECT_TRUE(readFile("maps/test.map.recovered") == before);
            ctrl(KEY_S);
            EXPECT_TRUE(readFile("maps/test.map") == before);
            EXPECT_FALSE(fileExists("maps/test.map.recovered"));
        }
        std::remove("maps/test.map.bak");
    }
}

// Each second question goes back to the offer on N, either case, or Escape, with nothing
// restored and nothing deleted; only Escape at the offer itself leaves it.
TEST_F(RecoveryTest, NOrEscapeAtASecondQuestionGoesBackToTheOffer) {
    struct Case {
        const char* what;
        size_t kept;  // bytes of the recovery file
        uint8_t first, answer;
        EditorMode asked;
    };
    const Case cases[] = {
        {"restore all the same? n", 120, 'y', 'n', EditorMode::CONFIRM_PARTIAL_RESTORE},
        {"restore all the same? N", 120, 'Y', 'N', EditorMode::CONFIRM_PARTIAL_RESTORE},
        {"restore all the same? Escape", 120, 'y', 27, EditorMode::CONFIRM_PARTIAL_RESTORE},
        {"delete for good? n", MAP_FILE_BYTES, 'n', 'n', EditorMode::CONFIRM_DISCARD_RECOVERY},
        {"delete for good? Escape", MAP_FILE_BYTES, 'N', 27, EditorMode::CONFIRM_DISCARD_RECOVERY},
    };
    writeFile("maps/test.map", onDisk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file(c.kept, '\x07');
        writeFile("maps/test.map.recovered", file);
        ASSERT_TRUE(openMap("maps/test.map", "test"));
        typeByte(c.first);
        ASSERT_EQ(editorState.mode, c.asked);
        typeByte(c.answer);
        EXPECT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
        EXPECT_FALSE(editorState.unsaved);
        EXPECT_TRUE(mapFileBytes() == onDisk);
        EXPECT_TRUE(readFile("maps/test.map.recovered") == file);
        typeByte(27);
        EXPECT_EQ(editorState.mode, EditorMode::EDITING);
        EXPECT_TRUE(readFile("maps/test.map.recovered") == file);
    }
}

TEST_F(RecoveryTest, UnsavedChangesReachTheRecoveryFileEveryThirtySeconds) {
    change();
    // One second short of the interval nothing may be written; the 2 seconds added next take the
    // clock one second past it.
    headless::advanceClock(RECOVERY_INTERVAL_SECONDS - 1);
    editorPass();
    EXPECT_FALSE(fileExists("maps/test.map.recovered"));
    headless::advanceClock(2);
    editorPass();
    EXPECT_TRUE(readFile("maps/test.map.recovered") == mapFileBytes());
    // Writing the recovery file is no save: the map still counts as changed.
    EXPECT_TRUE(editorState.unsaved);

    // The next change is there one stretch later; the idle wait wakes for it.
    cursorTo(9, 9);
    change();
    // The due time is a point on the editor's clock, not a length of time. Setting the clock to
    // exactly that moment must be enough for the next pass to write; if it were not, a wait until
    // then would wake too early.
    const double due = recoveryDueSeconds();
    EXPECT_GT(due, clockSeconds());
    EXPECT_LE(due, clockSeconds() + RECOVERY_INTERVAL_SECONDS);
    headless::setClock(due);
    editorPass();
    EXPECT_TRUE(readFile("maps/test.map.recovered") == mapFileBytes());

    // Saved work stops the clock and takes the file away.
    ctrl(KEY_S);
    EXPECT_FALSE(fileExists("maps/test.map.recovered"));
    headless::advanceClock(3 * RECOVERY_INTERVAL_SECONDS);
    editorPass();
    EXPECT_FALSE(fileExists("maps/test.map.recovered"));
    // A negative due time means that nothing is waiting to be written.
    EXPECT_LT(recoveryDueSeconds(), 0);
}

// EXPECT_EXIT runs its block in a child process, which has the edited map in memory and shares the
// folder on disk, so the file it leaves can be read here afterwards. keepRecoveryAtExit() is
// called inside the block to keep its effect out of the test program's own exit. std::exit matters
// too, since _exit would skip the exit handlers. The last argument is matched against the child's
// stderr.
TEST_F(RecoveryTest, AnEndThroughExitKeepsTheUnsavedChanges) {
    change();
    const std::string edited = mapFileBytes();
    // As a lost display ends the editor: exit(1) from inside the platform.
    EXPECT_EXIT(
        {
            keepRecoveryAtExit();
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "unsaved changes of maps/test.map are kept");
    EXPECT_TRUE(readFile("maps/test.map.recovered") == edited);
}

TEST_F(RecoveryTest, AMapNeverSavedButRecoveredIsListedAndMarked) {
    writeFile("maps/alpha.map", std::string(MAP_FILE_BYTES, '\0'));
    // No maps/fresh.map exists, so its place in the list comes from the recovery file alone; zeta
    // below is listed the same way from a numbered one.
    writeFile("maps/fresh.map.recovered", std::string(MAP_FILE_BYTES, '\x03'));
    writeFile("maps/alpha.map.recovered.2", std::string(MAP_FILE_BYTES, '\x03'));
    writeFile("maps/zeta.map.recovered.3", std::string(MAP_FILE_BYTES, '\x03'));
    // "x" is no number, so this is not taken for a recovery file and odd.map stays off the list.
    writeFile("maps/odd.map.recovered.x", "");
    openChooser();
    EXPECT_EQ(editorState.chooserPaths,
              (std::vector<std::string>{"maps/alpha.map", "maps/fresh.map", "maps/zeta.map"}));
    editorPass();
    EXPECT_NE(test::rowText(screen(), 3).find("maps/alpha.map (recovered)"), std::string::npos);
    EXPECT_NE(test::rowText(screen(), 4).find("maps/fresh.map (recovered)"), std::string::npos);
    // One step down from alpha to fresh, and Enter opens it. The missing map file does not stop
    // the offer.
    typeKey(KEY_DOWN);
    typeByte(13);
    EXPECT_EQ(editorState.mode, EditorMode::OFFER_RECOVERY);
    typeByte('y');
    EXPECT_TRUE(mapFileBytes() == std::string(MAP_FILE_BYTES, '\x03'));
    EXPECT_EQ(editorState.mapPath, "maps/fresh.map");
}

}  // namespace
}  // namespace glyphcave
