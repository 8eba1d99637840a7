#include "editor/figures/bot_figures.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "editor/files/recovery_files.h"
#include "editor/tryout/bot_plays.h"
#include "editor/view/screen_layout.h"
#include "play/level_start.h"
#include "played_level_fixture.h"
#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/driven_play.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::EditorSnapshot;
using test::expectSame;
using test::LEVEL;
using test::rowText;
using test::snapshot;

struct BotFiguresTest : test::PlayedLevelTest {
    static std::string botRow() { return rowText(screen(), PANEL_BOT_ROW, PANEL_COLUMN, 100); }
    static bool randomSourceIs(const RandomSource& other) {
        return std::memcmp(&randomSource, &other, sizeof other) == 0;
    }
};

// K plays the level 200 times with the bot and says how it went in the panel; the editor, the
// game's records and the random source are as they were, and nothing is written.
TEST_F(BotFiguresTest, KPlaysTheLevelTwoHundredTimesAndPutsEverythingBack) {
    randomUnit();
    const RandomSource random = randomSource;
    const EditorSnapshot before = snapshot();
    const double machineClock = clockSeconds();
    typeByte('k');
    EXPECT_EQ(botFigures.level, LEVEL);
    EXPECT_EQ(botFigures.played, BOT_DEFAULT_PLAYS);
    // The exit is two steps from the start, out of reach of every enemy.
    EXPECT_EQ(botFigures.cleared, BOT_DEFAULT_PLAYS);
    EXPECT_GT(botFigures.medianSeconds, 0.1);
    EXPECT_LT(botFigures.medianSeconds, 1);
    EXPECT_EQ(botRow().substr(0, 36), "Bot, 200 plays: 100% cleared, median");
    EXPECT_NE(editorState.message.find("Bot played level 5 200 times"), std::string::npos);

    expectSame(before, snapshot(), "after K");
    EXPECT_TRUE(randomSourceIs(random));
    EXPECT_FALSE(drivenPlay.on);
    EXPECT_EQ(clockSeconds(), machineClock);  // the plays ran on the driven clock
    EXPECT_EQ(playStopLevel, 0);
    EXPECT_FALSE(std::filesystem::exists("maps/test.map"));
    EXPECT_FALSE(std::filesystem::exists("data/score.brd"));
    EXPECT_TRUE(cellShows(screen(), 20 + LEVEL_SCREEN_OFFSET, 20 + LEVEL_SCREEN_OFFSET, FLOOR_GLYPH,
                          BLACK, LIT_COLOUR));

    // The figures belong to the level as it was played: a change marks them, its undo clears it.
    cursorTo(1, 1);
    typeByte('4');
    typeByte(' ');
    EXPECT_NE(botRow().find("(before changes)"), std::string::npos) << botRow();
    ctrl(KEY_Z);
    EXPECT_EQ(botRow().find("(before changes)"), std::string::npos) << botRow();
    typeKey(KEY_PAGE_DOWN);
    EXPECT_EQ(botRow(), std::string(64, ' '));
}

// Shift+K asks how many plays; the answer must be a number of plays the bot can make.
TEST_F(BotFiguresTest, ShiftKPlaysAsOftenAsTyped) {
    struct Typed {
        const char* text;
        int played;
    };
    for (const Typed& typed :
         {Typed{"7", 7}, Typed{"0", 0}, Typed{"10001", 0}, Typed{"x3", 0}, Typed{"", 0}}) {
        SCOPED_TRACE(typed.text);
        resetBotFiguresForTest();
        typeByte('K');
        ASSERT_EQ(editorState.mode, EditorMode::PROMPT);
        EXPECT_NE(rowText(screen(), PANEL_MESSAGE_ROW, PANEL_COLUMN, 100)
                      .find("Bot plays of level 5 (1..10000): "),
                  std::string::npos);
        typeText(typed.text);
        typeByte(ENTER_BYTE);
        EXPECT_EQ(editorState.mode, EditorMode::EDITING);
        EXPECT_EQ(botFigures.played, typed.played);
        EXPECT_EQ(editorState.messageIsError, typed.played == 0) << editorState.message;
    }
}

// Escape stops the plays between two of them, with the figures of those played so far.
TEST_F(BotFiguresTest, EscapeStopsThePlays) {
    headless::queueTypedByte('k');
    headless::queueTypedByte(ESCAPE_BYTE);
    editorPass();
    EXPECT_FALSE(botFigures.running);
    EXPECT_LT(botFigures.played, BOT_DEFAULT_PLAYS);
    EXPECT_EQ(editorState.mode, EditorMode::EDITING);  // the Escape did not leave the map
    EXPECT_NE(editorState.message.find("Bot stopped after"), std::string::npos);
    EXPECT_NE(botRow().find(" of 200 plays"), std::string::npos) << botRow();
}

// Unsaved work is kept every 30 s also while the bot plays: with the 30 s up as K starts, its
// plays leave a recovery file of the map as edited, whatever they did to the level store.
TEST_F(BotFiguresTest, UnsavedWorkIsKeptWhileTheBotPlays) {
    const std::string edited = mapFileBytes();
    keepRecoveryWhenDue();  // the stretch starts now
    headless::advanceClock(31);
    measureLevelWithBot(BOT_DEFAULT_PLAYS);
    ASSERT_TRUE(recoveryWaiting(editorState.mapPath));
    EXPECT_TRUE(test::readFile(waitingRecoveries(editorState.mapPath)[0]) == edited);
}

// The progress bar while the plays are under way, and a level the bot cannot play.
TEST_F(BotFiguresTest, TheBarShowsHowFarThePlaysHaveComeAndAnUnplayableLevelIsRefused) {
    botFigures = BotFigures{true, true, LEVEL, 200, 50, 0, 0, {}};
    EXPECT_EQ(botFiguresText(), "Bot: " + std::string(5, '\xDB') + std::string(15, '\xB0') +
                                    " 50 of 200 plays, Esc stops");

    resetBotFiguresForTest();
    goToLevel(LEVEL + 1);  // blank: no start on floor, no exit
    typeByte('k');
    EXPECT_FALSE(botFigures.measured);
    EXPECT_TRUE(editorState.messageIsError);
    EXPECT_NE(editorState.message.find("level 6 is unplayable"), std::string::npos);
}

}  // namespace
}  // namespace glyphcave
