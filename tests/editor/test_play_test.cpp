#include "editor/tryout/level_tryout.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/edits/edit_operations.h"
#include "editor/files/recovery_files.h"
#include "editor/view/screen_layout.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "played_level_fixture.h"
#include "shell/colours.h"
#include "shell/keyboard.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::EditorSnapshot;
using test::expectSame;
using test::LEVEL;
using test::snapshot;
using TestPlayTest = test::PlayedLevelTest;
using test::drawRows;
using test::rowText;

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

// A catch stays on screen as it happened, with what caught the player beside him, until a key.
TEST_F(TestPlayTest, ACatchShowsTheMomentOfTheCatchUntilAKey) {
    const double now = clockSeconds();
    headless::queueTypedByte('t');
    headless::setDeadline(now + 40);  // the catch comes long before: the picture waits for a key
    EXPECT_THROW(editorPass(), headless::DeadlineReached);
    const std::string page = test::pageText(screen());
    EXPECT_NE(page.find("Caught here: any key returns to the editor"), std::string::npos) << page;
    EXPECT_EQ(rowText(screen(), 32, 1, 8), "LEVEL =5");
    EXPECT_EQ(touchesEnemy(), 1);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);

    // With a key it comes back; the panel counts the whips spun and the enemies killed.
    resetTestPlayForTest();
    headless::queueTypedByte('t');
    headless::queueKeyStroke(KEY_SPACE, ' ', clockSeconds() + 0.1);
    const double keyAt = clockSeconds() + 30;
    headless::queueKeyStroke(KEY_ENTER, 13, keyAt);
    headless::setDeadline(keyAt + 30);
    editorPass();
    EXPECT_EQ(testPlayResult.end, TestPlayEnd::CAUGHT);
    EXPECT_LT(testPlayResult.seconds, 30);
    EXPECT_GE(clockSeconds(), keyAt);  // the picture waited for Enter
    EXPECT_EQ(testPlayResult.whipsSpun, 1);
    EXPECT_NE(editorState.message.find(", 1 whip spun, " +
                                       std::to_string(testPlayResult.enemiesKilled) + " enem"),
              std::string::npos)
        << editorState.message;
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);
    EXPECT_EQ(headless::pendingEvents(), 0);
}

// Space held through the end of a play: the system's repeats of it, and the keys that came
// during the play, never paint; the line of how the play ended stays, and a fresh press acts.
TEST_F(TestPlayTest, KeysOfThePlayNeverReachTheEditor) {
    const uint8_t before = tileAt(20, 20, LEVEL);
    const double now = clockSeconds();
    headless::setDeadline(now + 60);
    headless::queueTypedByte('t');
    headless::queueKeyStroke(KEY_UP, -1, now + 0.1);
    headless::queueKeyDown(KEY_SPACE, now + 0.15);
    headless::queueTypedByte(' ', now + 0.15);
    headless::queueKeyStroke(KEY_UP, -1, now + 0.2);  // the exit, with Space still held
    for (double at = now + 0.3; at < now + 1.0; at += 0.1) {
        headless::queueTypedByte(' ', at);  // the repeats of the held Space
    }
    headless::queueKeyUp(KEY_SPACE, now + 1.0);
    editorPass();
    ASSERT_EQ(testPlayResult.end, TestPlayEnd::EXIT);
    while (headless::pendingEvents() > 0) {
        pauseIfIdle(clockSeconds() + 1);
        editorPass();
    }
    EXPECT_EQ(tileAt(20, 20, LEVEL), before);
    EXPECT_EQ(editorState.message.rfind("Test play of level 5: reached the exit", 0), 0u)
        << editorState.message;
    EXPECT_NE(test::pageText(screen()).find("reached the exit"), std::string::npos);

    headless::queueKeyStroke(KEY_SPACE, ' ');
    editorPass();
    EXPECT_NE(tileAt(20, 20, LEVEL), before);
}

// W: the enemies stand where they were placed, so a player who waits is never caught.
TEST_F(TestPlayTest, WPlaysWithTheEnemiesStandingStill) {
    const EditorSnapshot before = snapshot();
    const double now = clockSeconds();
    headless::queueTypedByte('w');
    headless::queueKeyStroke(KEY_ESCAPE, 27, now + 20);
    headless::setDeadline(now + 60);
    editorPass();
    ASSERT_TRUE(testPlayResult.played);
    EXPECT_TRUE(testPlayResult.enemiesStill);
    EXPECT_EQ(testPlayResult.end, TestPlayEnd::ESCAPE);
    EXPECT_GE(testPlayResult.seconds, 19.9);
    EXPECT_NE(editorState.message.find("left with Escape after 20."), std::string::npos)
        << editorState.message;
    EXPECT_NE(editorState.message.find("(enemies standing still)"), std::string::npos)
        << editorState.message;
    expectSame(before, snapshot(), "still");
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

// Unsaved work is kept every 30 s also while the level is played: 41 s of play leave a recovery
// file of the map as edited, whatever the play did to the level store.
TEST_F(TestPlayTest, UnsavedWorkIsKeptWhileTheLevelIsPlayed) {
    editorState.unsaved = true;
    const std::string edited = mapFileBytes();
    keepRecoveryWhenDue();  // the stretch starts now
    headless::queueKeyStroke(KEY_ESCAPE, 27, clockSeconds() + 41);
    testPlayLevel(false, true);
    ASSERT_TRUE(recoveryWaiting(editorState.mapPath));
    EXPECT_TRUE(test::readFile(waitingRecoveries(editorState.mapPath)[0]) == edited);
}

}  // namespace
}  // namespace glyphcave
