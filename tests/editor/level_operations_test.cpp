#include "editor/edits/level_operations.h"

#include <functional>

#include "editor/edits/edit_operations.h"
#include "editor/view/level_thumbnail.h"
#include "editor/view/screen_layout.h"
#include "editor_fixture.h"
#include "shell/keyboard.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

using test::drawRows;
using test::rowsText;
using T = test::EditorTest;

constexpr uint8_t ENTER = 13, ESCAPE = 27;

struct LevelOperationsTest : test::EditorTest {
    // Levels 1..5 told apart by a picture of their own, with the start on its floor.
    static void drawFiveLevels() {
        drawRows(1, 2, 2, {"@^"});
        drawRows(2, 2, 2, {"█@"});
        drawRows(3, 3, 3, {"@"});
        drawRows(4, 2, 2, {"^^@"});
        drawRows(5, 4, 2, {".@█"});
    }
    // Which of the five pictures each of levels 1..6 shows now: "123450" at first; '-' is a
    // level like none of them, '0' an empty one.
    static std::string order() {
        std::string pictures[6];
        resetShownLevels(pictures);
        std::string text;
        for (int level = 1; level <= 6; ++level) {
            const std::string shown = rowsText(level, 2, 2, 3, 3);
            char mark = '-';
            for (int i = 0; i < 6; ++i) {
                if (shown == pictures[i]) {
                    mark = i == 5 ? '0' : static_cast<char>('1' + i);
                }
            }
            text += mark;
        }
        return text;
    }
    static void resetShownLevels(std::string (&pictures)[6]) {
        const std::string saved = mapFileBytes();
        resetLevelStoreForTest();
        drawFiveLevels();
        for (int level = 1; level <= 6; ++level) {
            pictures[level - 1] = rowsText(level, 2, 2, 3, 3);
        }
        std::vector<uint8_t> bytes(saved.begin(), saved.end());
        loadMapBytes(bytes.data(), bytes.size());
    }
    static void inOverviewOn(int level) {
        editorState.mode = EditorMode::EDITING;
        goToLevel(level);
        typeByte('o');
    }
};

TEST_F(LevelOperationsTest, CtrlUpAndDownMoveTheHighlightedLevelOnePlace) {
    struct Case {
        const char* name;
        int highlighted;
        std::function<void()> keys;
        const char* order;
        int highlightedAfter;
    } cases[] = {
        {"Ctrl+Down moves it after the next", 1, [] { T::typeKeyHolding(KEY_CTRL, KEY_DOWN); },
         "213450", 2},
        {"Ctrl+Up twice moves it two places on", 4,
         [] {
             T::typeKeyHolding(KEY_CTRL, KEY_UP);
             T::typeKeyHolding(KEY_CTRL, KEY_UP);
         },
         "142350", 2},
        {"level 1 goes no higher", 1, [] { T::typeKeyHolding(KEY_CTRL, KEY_UP); }, "123450", 1},
        {"level 90 goes no lower", 90, [] { T::typeKeyHolding(KEY_CTRL, KEY_DOWN); }, "123450", 90},
        {"an arrow alone only moves the highlight", 2, [] { T::typeKey(KEY_DOWN); }, "123450", 3},
    };
    for (const Case& c : cases) {
        resetLevelStoreForTest();
        clearHistory();
        drawFiveLevels();
        ASSERT_EQ(order(), "123450");
        inOverviewOn(c.highlighted);
        c.keys();
        EXPECT_EQ(order(), c.order) << c.name;
        EXPECT_EQ(editorState.overviewLevel, c.highlightedAfter) << c.name;
        EXPECT_EQ(editorState.mode, EditorMode::OVERVIEW) << c.name;
    }
    // The start moves with its level, and each move is one step, undone in the overview too.
    resetLevelStoreForTest();
    clearHistory();
    drawFiveLevels();
    inOverviewOn(1);
    typeKeyHolding(KEY_CTRL, KEY_DOWN);
    EXPECT_EQ(playerRowOn(1), 2);
    EXPECT_EQ(playerColOn(1), 3);
    EXPECT_EQ(playerColOn(2), 2);
    typeKeyHolding(KEY_CTRL, KEY_DOWN);
    EXPECT_EQ(order(), "231450");
    ctrl(KEY_Z);
    EXPECT_EQ(order(), "213450");
    EXPECT_EQ(editorState.overviewLevel, 3);  // where the step took place
    ctrl(KEY_Z);
    EXPECT_EQ(order(), "123450");
    EXPECT_EQ(playerColOn(1), 2);
    ctrl(KEY_Y);
    EXPECT_EQ(order(), "213450");
}

TEST_F(LevelOperationsTest, ALevelIsImportedFromAnotherMapOverTheHighlightedOne) {
    // Another map whose level 5 is a picture of its own, and a short one.
    drawRows(5, 2, 2, {"█.@"});
    const std::string other = mapFileBytes();
    test::writeFile("maps/other.map", other);
    test::writeFile("maps/short.map", other.substr(0, 300));
    resetLevelStoreForTest();
    clearHistory();
    drawRows(3, 2, 2, {"@^"});
    const std::string before = mapFileBytes();

    inOverviewOn(3);
    typeByte('i');
    ASSERT_EQ(editorState.mode, EditorMode::IMPORT_CHOOSER);
    EXPECT_NE(test::pageText(screen()).find("maps/other.map"), std::string::npos);
    typeByte(ENTER);  // maps/other.map is the first: there is no data/default.map here
    ASSERT_EQ(editorState.mode, EditorMode::PROMPT);
    EXPECT_NE(test::pageText(screen()).find("Level of maps/other.map to put over level 3"),
              std::string::npos);
    typeText("5\r");
    EXPECT_EQ(editorState.mode, EditorMode::OVERVIEW);
    EXPECT_EQ(rowsText(3, 2, 2, 1, 3), "█.@\n");
    EXPECT_EQ(playerRowOn(3), 2);
    EXPECT_EQ(playerColOn(3), 4);
    EXPECT_NE(test::pageText(screen()).find("Imported level 5 of maps/other.map over level 3"),
              std::string::npos);
    ctrl(KEY_Z);  // one step
    EXPECT_TRUE(mapFileBytes() == before);

    // A short map reads as zeros beyond its end, as the game reads it (its starts are in its
    // first 300 bytes, its tiles are not); no level, no import;
    // Escape in the list or at the number imports nothing.
    typeByte('I');
    typeKey(KEY_DOWN);
    typeByte(ENTER);
    typeText("5\r");
    EXPECT_EQ(rowsText(3, 2, 2, 1, 3), "ooo\n");
    EXPECT_EQ(playerRowOn(3), 2);
    EXPECT_EQ(playerColOn(3), 4);
    ctrl(KEY_Z);
    for (const char* refused : {"0\r", "91\r", "x\r", "\r"}) {
        typeByte('i');
        typeByte(ENTER);
        typeText(refused);
        EXPECT_EQ(editorState.mode, EditorMode::OVERVIEW) << refused;
        EXPECT_TRUE(editorState.messageIsError) << refused;
    }
    typeByte('i');
    typeByte(ESCAPE);
    EXPECT_EQ(editorState.mode, EditorMode::OVERVIEW);
    typeByte('i');
    typeByte(ENTER);
    typeText("5");
    typeByte(ESCAPE);
    EXPECT_EQ(editorState.mode, EditorMode::OVERVIEW);
    EXPECT_TRUE(mapFileBytes() == before);
}

TEST_F(LevelOperationsTest, LCopiesTheLevelOntoALevelOrARange) {
    struct Case {
        const char* typed;
        int from;
        const char* order;  // of levels 1..6 afterwards
        bool refused;
    } cases[] = {
        {"4\r", 1, "123150", false},        {"2-4\r", 1, "111150", false},
        {"1-3\r", 2, "222450", false},      {"5-6\r", 5, "123455", false},
        {"4-2\r", 1, "123450", true},       {"0-3\r", 1, "123450", true},
        {"3-91\r", 1, "123450", true},      {"1\r", 1, "123450", true},
        {"1-1\r", 1, "123450", true},       {"2-x\r", 1, "123450", true},
        {"-3\r", 1, "123450", true},        {"2--3\r", 1, "123450", true},
        {"1000-1001\r", 1, "123450", true},
    };
    for (const Case& c : cases) {
        resetLevelStoreForTest();
        clearHistory();
        drawFiveLevels();
        goToLevel(c.from);
        const std::string before = mapFileBytes();
        typeByte('l');
        typeText(c.typed);
        if (editorState.mode == EditorMode::CONFIRM_COPY) {
            typeByte('y');  // onto levels that hold work: yes
        }
        EXPECT_EQ(order(), c.order) << c.typed;
        EXPECT_EQ(editorState.messageIsError, c.refused) << c.typed;
        if (!c.refused) {
            ctrl(KEY_Z);  // the whole range is one step
            EXPECT_TRUE(mapFileBytes() == before) << c.typed;
        }
    }
    // The whole rest of the map at once.
    resetLevelStoreForTest();
    drawFiveLevels();
    goToLevel(1);
    typeByte('l');
    typeText("2-90\r");
    typeByte('Y');
    EXPECT_NE(editorState.message.find("Copied level 1 to levels 2-90"), std::string::npos);
    EXPECT_EQ(rowsText(90, 2, 2, 1, 2), "@^\n");
    EXPECT_EQ(rowsText(0, 2, 2, 1, 2), "oo\n");  // slot 0 is no level of play
}

// L onto levels that hold work asks first and says how many it would copy over.
TEST_F(LevelOperationsTest, LAsksBeforeItCopiesOverLevelsThatHoldWork) {
    struct Case {
        const char* typed;
        const char* question;  // nullptr: copied at once
        uint8_t answer;
        const char* order;
    } cases[] = {
        {"7\r", nullptr, 0, "123450"},
        {"6\r", nullptr, 0, "123451"},
        {"4\r", "Copy over 1 level that holds work? Y/N", 'y', "123150"},
        {"1-6\r", "Copy over 4 levels that hold work? Y/N", 'Y', "111111"},
        {"2-6\r", "Copy over 4 levels that hold work? Y/N", 'n', "123450"},
        {"3-5\r", "Copy over 3 levels that hold work? Y/N", ESCAPE, "123450"},
    };
    for (const Case& c : cases) {
        resetLevelStoreForTest();
        clearHistory();
        drawFiveLevels();
        drawRows(7, 0, 0, {"   "});  // blanks are no work
        editorState.mode = EditorMode::EDITING;
        goToLevel(1);
        const std::string before = mapFileBytes();
        typeByte('l');
        typeText(c.typed);
        if (c.question == nullptr) {
            EXPECT_EQ(editorState.mode, EditorMode::EDITING) << c.typed;
        } else {
            ASSERT_EQ(editorState.mode, EditorMode::CONFIRM_COPY) << c.typed;
            EXPECT_NE(test::pageText(screen()).find(c.question), std::string::npos) << c.typed;
            typeByte('x');  // the question stays
            EXPECT_EQ(editorState.mode, EditorMode::CONFIRM_COPY) << c.typed;
            EXPECT_TRUE(mapFileBytes() == before) << c.typed;
            typeByte(c.answer);
        }
        EXPECT_EQ(editorState.mode, EditorMode::EDITING) << c.typed;
        EXPECT_EQ(order(), c.order) << c.typed;
        if (c.order != std::string("123450")) {
            EXPECT_EQ(undoHistory.done.size(), 1u) << c.typed;
        } else if (c.question != nullptr) {
            EXPECT_EQ(editorState.message, "Nothing was copied") << c.typed;
        }
    }
}

// The overview draws the highlighted level small beside the list, and the import its typed
// level of the other map, each with its verdict and figures: a level is chosen by looking.
TEST_F(LevelOperationsTest, TheOverviewAndTheImportShowTheLevelSmall) {
    // Each screen cell of the picture holds two level rows: the upper half and the lower.
    auto shows = [](int level0Row, int col, uint32_t upper, uint32_t lower) {
        return test::cellShows(T::screen(), THUMBNAIL_ROW + level0Row / 2, THUMBNAIL_COLUMN + col,
                               UPPER_HALF_BLOCK, upper, lower);
    };
    drawRows(5, 0, 0, {"^.", ".."});
    setPlayerCell(5, 1, 1);
    const std::string other = mapFileBytes();
    test::writeFile("maps/other.map", other);
    resetLevelStoreForTest();
    drawRows(2, 0, 0, {"█.", "^═"});
    drawRows(2, 30, 31, {".", "^"});
    setPlayerCell(2, 30, 31);

    inOverviewOn(2);
    EXPECT_TRUE(shows(0, 0, THUMB_ROCK, THUMB_EXIT));
    EXPECT_TRUE(shows(0, 1, THUMB_FLOOR, THUMB_WALL));
    EXPECT_TRUE(shows(30, 31, THUMB_START, THUMB_EXIT));
    EXPECT_TRUE(shows(2, 0, THUMB_NOTHING, THUMB_NOTHING));
    const std::string page = test::pageText(screen());
    EXPECT_NE(test::rowText(screen(), THUMBNAIL_TITLE_ROW, THUMBNAIL_COLUMN).find("Level 2: "),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Enemy cells 0"), std::string::npos) << page;
    typeKey(KEY_UP);  // the picture follows the highlight: an empty level, its start in a corner
    EXPECT_TRUE(shows(0, 0, THUMB_START, THUMB_NOTHING));
    EXPECT_NE(test::rowText(screen(), THUMBNAIL_TITLE_ROW, THUMBNAIL_COLUMN).find("Level 1: "),
              std::string::npos);

    typeByte('i');
    typeByte(ENTER);
    typeText("5");
    EXPECT_TRUE(shows(0, 0, THUMB_EXIT, THUMB_FLOOR));
    EXPECT_TRUE(shows(0, 1, THUMB_FLOOR, THUMB_START));
    EXPECT_NE(test::rowText(screen(), THUMBNAIL_TITLE_ROW, THUMBNAIL_COLUMN)
                  .find("Level 5 of other.map: not played"),
              std::string::npos)
        << test::pageText(screen());
    typeKey(KEY_DOWN);  // arrows page through the other map's levels
    EXPECT_EQ(editorState.promptText, "6");
    EXPECT_TRUE(shows(0, 0, THUMB_START, THUMB_NOTHING));
    typeKey(KEY_UP);
    typeKey(KEY_UP);
    EXPECT_EQ(editorState.promptText, "4");
    typeKey(KEY_DOWN);
    typeByte(ENTER);
    EXPECT_EQ(rowsText(1, 0, 0, 2, 2), "^.\n.@\n");
}

}  // namespace
}  // namespace glyphcave
