#include "editor/test_play.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/edit_operations.h"
#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "shell/colours.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::drawRows;
using test::rowText;

constexpr int LEVEL = 5;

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

EditorSnapshot snapshot() {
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

void expectSame(const EditorSnapshot& before, const EditorSnapshot& after, const char* name) {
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

struct TestPlayTest : test::EditorTest {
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

// Each way a test play ends brings the editor back exactly as it was, writes nothing and
// says in the panel how it ended, after how many seconds and steps.
TEST_F(TestPlayTest, EveryEndReturnsToTheSameEditor) {
    struct Stroke {
        uint8_t key;
        int typed;
        double at;  // seconds after the play starts
    };
    struct PlayCase {
        const char* name;
        uint8_t letter;
        std::vector<Stroke> strokes;
        TestPlayEnd end;
        int steps;
        const char* told;
    };
    const PlayCase cases[] = {
        {"caught waiting at the start", 't', {}, TestPlayEnd::CAUGHT, 0, "caught after "},
        {"up twice: a step, then the exit",
         't',
         {{KEY_UP, -1, 0.1}, {KEY_UP, -1, 0.2}},
         TestPlayEnd::EXIT,
         1,
         "reached the exit after 0."},
        {"from the cursor: into the wall, two steps left, Escape",
         'T',
         {{KEY_RIGHT, -1, 0.1}, {KEY_LEFT, -1, 0.2}, {KEY_LEFT, -1, 0.3}, {KEY_ESCAPE, 27, 0.4}},
         TestPlayEnd::ESCAPE,
         2,
         "left with Escape after 0."},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorSnapshot before = snapshot();
        const double now = clockSeconds();
        headless::queueTypedByte(c.letter);  // before the strokes, which wait for their time
        for (const Stroke& stroke : c.strokes) {
            headless::queueKeyStroke(stroke.key, stroke.typed, now + stroke.at);
        }
        headless::setDeadline(now + 120);
        editorPass();
        ASSERT_TRUE(testPlayResult.played);
        EXPECT_EQ(testPlayResult.end, c.end);
        EXPECT_EQ(testPlayResult.level, LEVEL);
        EXPECT_EQ(testPlayResult.steps, c.steps);
        EXPECT_EQ(editorState.mode, EditorMode::EDITING);
        EXPECT_NE(editorState.message.find(c.told), std::string::npos) << editorState.message;
        const std::string steps =
            " s and " + std::to_string(c.steps) + (c.steps == 1 ? " step" : " steps");
        EXPECT_NE(editorState.message.find(steps), std::string::npos) << editorState.message;
        expectSame(before, snapshot(), c.name);
        EXPECT_EQ(headless::pendingEvents(), 0);
        EXPECT_FALSE(std::filesystem::exists("maps/test.map"));
        EXPECT_FALSE(std::filesystem::exists("data/score.brd"));
        EXPECT_EQ(playStopLevel, 0);
        EXPECT_FALSE(gameFinished());
        // The editor's own screen is back.
        EXPECT_TRUE(cellShows(screen(), 20 + LEVEL_SCREEN_OFFSET, 20 + LEVEL_SCREEN_OFFSET,
                              FLOOR_GLYPH, BLACK, LIT_COLOUR));
    }
}

// The play is the game's own: its status lines with 20 whips and no points, the player from
// the start or the cursor, on the level as it stands, saved or not.
TEST_F(TestPlayTest, ThePlayIsTheGamesPlayfieldFromTheCursor) {
    // Stopped by the test's deadline in the middle of the play, to look at its picture.
    headless::setDeadline(clockSeconds() + 0.05);
    EXPECT_THROW(typeByte('T'), headless::DeadlineReached);
    EXPECT_EQ(rowText(screen(), 32, 1, 8), "LEVEL =5");
    EXPECT_EQ(rowText(screen(), 33, 1, 9), "WHIPS =20");
    EXPECT_EQ(rowText(screen(), 34, 1, 9), "SCORE = 0");
    EXPECT_TRUE(cellShows(screen(), 20, 20, PLAYER_GLYPH, LIT_COLOUR, BLACK));
    EXPECT_TRUE(cellShows(screen(), 20, 21, FULL_BLOCK_GLYPH, LIT_COLOUR, BLACK));
    EXPECT_EQ(gameState.level, LEVEL);
    EXPECT_EQ(gameState.whips, START_WHIPS);
}

TEST_F(TestPlayTest, ShiftTWantsTheCursorOnFloor) {
    const EditorSnapshot before = snapshot();
    cursorTo(20, 21);
    typeByte('T');
    EXPECT_FALSE(testPlayResult.played);
    EXPECT_TRUE(editorState.messageIsError);
    EXPECT_NE(editorState.message.find("floor"), std::string::npos);
    cursorTo(20, 20);
    expectSame(before, snapshot(), "refused");
}

// V and Shift+V: the game's first picture from the start or from the cursor, with a note that
// any key returns; nothing of the game's records stays changed.
TEST_F(TestPlayTest, ThePlayersViewFromTheStartOrTheCursor) {
    struct ViewCase {
        uint8_t letter;
        int playerRow, playerCol;
        const char* note;
    };
    for (const ViewCase& c :
         {ViewCase{'v', 15, 15, "The player's view from the start: any key returns"},
          ViewCase{'V', 20, 20, "The player's view from the cursor: any key returns"}}) {
        const EditorSnapshot before = snapshot();
        typeByte(c.letter);
        EXPECT_EQ(editorState.mode, EditorMode::PLAYER_VIEW);
        EXPECT_TRUE(cellShows(screen(), c.playerRow, c.playerCol, PLAYER_GLYPH, LIT_COLOUR, BLACK));
        EXPECT_NE(test::pageText(screen()).find(c.note), std::string::npos) << c.note;
        EXPECT_EQ(rowText(screen(), 32, 1, 8), "LEVEL =5");
        typeByte('x');
        EXPECT_EQ(editorState.mode, EditorMode::EDITING);
        expectSame(before, snapshot(), c.note);
        EXPECT_FALSE(seenAt(c.playerRow, c.playerCol + 1, LEVEL));
    }
}

// A close request during a test play ends it and reaches the editor, which keeps the unsaved
// work in the recovery file as it does while editing.
TEST_F(TestPlayTest, ClosingTheWindowDuringAPlayKeepsTheUnsavedWork) {
    headless::requestClose(clockSeconds() + 0.3);
    headless::setDeadline(clockSeconds() + 60);
    typeByte('t');
    EXPECT_EQ(testPlayResult.end, TestPlayEnd::WINDOW_CLOSED);
    editorPass();
    EXPECT_TRUE(editorState.quit);
    EXPECT_TRUE(std::filesystem::exists("maps/test.map.recovered"));
    EXPECT_FALSE(std::filesystem::exists("maps/test.map"));
}

}  // namespace
}  // namespace glyphcave
