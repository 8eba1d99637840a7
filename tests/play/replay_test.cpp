// Replays: a game recorded at the input point plays back pass for pass, in one part or two.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_store.h"
#include "platform/headless/headless.h"
#include "play/cave_bot.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "play/part_recording.h"
#include "play/replay_playback.h"
#include "play/replay_watch.h"
#include "records/replay_keeping.h"
#include "records/saved_game.h"
#include "shell/clock_random.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"
#include "support/map_fixture.h"
#include "support/play_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

// What the player sees after each pass, one digest of the shown picture per pass.
using PassScreens = std::vector<size_t>;

size_t shownDigest() {
    const uint32_t* pixels = pagePicture(0);
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(pixels), SURFACE_PIXELS * sizeof *pixels));
}

struct ReplayTest : test::PlayTest {
    test::WorkFolder work;
    std::vector<uint8_t> mapBytes;

    void SetUp() override {
        PlayTest::SetUp();
        work.enter();
        headless::setDeadline(3600);
        const std::string cave = test::openCaveMap(15, 15);
        mapBytes.assign(cave.begin(), cave.end());
        // An exit three cells up on level 1, so a game reaches level 2.
        test::putTile(mapBytes, 12, 15, 1, EXIT_GLYPH);
        test::writeFile("maps/cave.map", std::string(mapBytes.begin(), mapBytes.end()));
        loadMapBytes(mapBytes.data(), mapBytes.size());
        choosePlayedMap("maps/cave.map");
    }
    void TearDown() override { work.leave(); }

    static void press(uint8_t key, double down, double up, int typed = -1) {
        headless::queueKeyDown(key, down);
        if (typed >= 0) {
            headless::queueTypedByte(static_cast<uint8_t>(typed), down);
        } else {
            headless::queueTypedKey(key, down);
        }
        headless::queueKeyUp(key, up);
    }

    // Plays a part as playGameFrom does, recorded, noting the picture after every pass.
    static PassScreens playRecorded(uint8_t level, int32_t score, uint8_t whips) {
        PassScreens screens;
        beginRecordedPart(level, score, whips);
        setUpGameOn(level, score, whips);
        screens.push_back(shownDigest());
        while (playPass()) {
            screens.push_back(shownDigest());
        }
        screens.push_back(shownDigest());
        endRecordedPart();
        return screens;
    }

    // Watches a part of the replay with its pictures drawn, noting the picture after every pass.
    PassScreens watch(const Replay& replay, int part) {
        PassScreens screens;
        startReplayedPart(replay, part, mapBytes, true);
        screens.push_back(shownDigest());
        while (playPass()) {
            screens.push_back(shownDigest());
        }
        screens.push_back(shownDigest());
        stopRecordingOrReplaying();
        return screens;
    }
};

// Odd times, a pause, a lost focus, whip spins and steps to the exit and beyond: the replay makes
// the same passes with the same pictures to the same end, drawn or not.
TEST_F(ReplayTest, ARecordedGamePlaysBackPassForPassToTheSameEnd) {
    seedRandom(77);
    headless::setClock(3.2176);
    press(KEY_UP, 3.4011, 3.4533);
    press(KEY_UP, 3.6127, 3.6604);
    press(KEY_SPACE, 3.7, 3.7401, ' ');
    press(KEY_UP, 3.9213, 3.9781);  // the exit: level 2
    press(KEY_P, 4.3, 4.35, 'p');
    press(KEY_LEFT, 6.1, 6.2);  // ends the pause
    headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, 6.8093);
    press(KEY_RIGHT, 9.5, 9.55);  // back after the focus loss
    for (int i = 0; i < 30; ++i) {
        const double at = 10 + 0.29 * i;
        press(i % 3 == 0 ? KEY_SPACE : (i % 2 ? KEY_LEFT : KEY_DOWN), at, at + 0.043,
              i % 3 == 0 ? ' ' : -1);
    }
    const PassScreens played = playRecorded(1, 0, START_WHIPS);
    ASSERT_EQ(playEnd, PlayEnd::OVER);
    const Replay replay = gameRecording.replay;
    const uint8_t level = gameState.level;
    const int32_t score = gameState.score;
    ASSERT_EQ(level, 2);
    EXPECT_EQ(replay.ending, ReplayEnding::OVER);
    EXPECT_EQ(replay.endLevel, level);
    EXPECT_EQ(replay.endScore, score);

    EXPECT_EQ(watch(replay, 0), played);
    const PlaybackResult result = playBackReplay(replay, mapBytes);
    EXPECT_EQ(result.outcome, PlaybackOutcome::PLAYED) << result.message;
    EXPECT_EQ(result.message, "level=2 score=" + std::to_string(score) + " finished=0");
    // Again in the same process, from whatever the last playback left.
    EXPECT_EQ(playBackReplay(replay, mapBytes).message, result.message);
}

// Saved and left, then continued in another run: one replay of two parts plays as one game.
TEST_F(ReplayTest, ASavedAndContinuedGamesReplayPlaysAsOneGame) {
    seedRandom(5);
    press(KEY_UP, 0.2, 0.25);
    press(KEY_UP, 0.4, 0.45);
    press(KEY_UP, 0.6, 0.65);  // level 2, 100 points on arrival
    press(KEY_ESCAPE, 0.9, 0.95, ESCAPE_BYTE);
    press(KEY_S, 1.1, 1.15, 's');
    playRecorded(1, 0, START_WHIPS);
    ASSERT_EQ(playEnd, PlayEnd::LEFT);
    ASSERT_TRUE(keepSavedReplay());
    EXPECT_TRUE(test::fileExists("saves/cave.map.replay"));

    // The next run: another clock, another random source, the map loaded afresh.
    seedRandom(999);
    randomUnit();
    headless::setClock(500);
    loadMapBytes(mapBytes.data(), mapBytes.size());
    takeUpSavedReplay("maps/cave.map");
    EXPECT_FALSE(test::fileExists("saves/cave.map.replay"));
    press(KEY_SPACE, 500.3, 500.35, ' ');
    press(KEY_ESCAPE, 501.0, 501.05, ESCAPE_BYTE);
    press(KEY_Q, 501.2, 501.25, 'q');
    playRecorded(2, 100, START_WHIPS);
    ASSERT_EQ(playEnd, PlayEnd::OVER);
    const Replay replay = gameRecording.replay;
    ASSERT_EQ(replay.segments.size(), 2u);
    EXPECT_EQ(replay.endScore, gameState.score);

    const PlaybackResult result = playBackReplay(replay, mapBytes);
    EXPECT_EQ(result.outcome, PlaybackOutcome::PLAYED) << result.message;
    EXPECT_EQ(result.level, 2);
    EXPECT_EQ(result.score, gameState.score);

    // A second part that does not start where the first was saved does not join it.
    Replay forged = replay;
    forged.segments[1].startScore = 5000;
    EXPECT_EQ(playBackReplay(forged, mapBytes).outcome, PlaybackOutcome::DESYNC);
}

// A game the recording says ended otherwise, on another map, or by other rules is refused.
TEST_F(ReplayTest, AReplayThatDoesNotMatchItsPlayIsRefused) {
    std::vector<InputEvent> keys;
    for (uint32_t at = 1000; at < 9000; at += 250) {
        keys.push_back({at, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_SPACE});
        keys.push_back({at + 40, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_SPACE});
    }
    keys.push_back({9100, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_ESCAPE});
    keys.push_back({9150, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_ESCAPE});
    keys.push_back({9200, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_Q});
    keys.push_back({9200, static_cast<uint8_t>(KeyEventKind::TYPED_BYTE), 'q'});
    keys.push_back({9250, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_Q});
    const Replay replay = recordScriptedGame(mapBytes, "maps/cave.map", keys, 1234, "ANN");
    ASSERT_EQ(playBackReplay(replay, mapBytes).outcome, PlaybackOutcome::PLAYED);
    EXPECT_GT(replay.endScore, 0);  // the spins killed

    Replay forged = replay;
    forged.endScore += 100;
    const PlaybackResult desync = playBackReplay(forged, mapBytes);
    EXPECT_EQ(desync.outcome, PlaybackOutcome::DESYNC);
    EXPECT_NE(desync.message.find("score=" + std::to_string(replay.endScore)), std::string::npos);

    Replay cut = replay;
    cut.segments[0].log.lookSizes.pop_back();  // the Q never comes
    cut.segments[0].log.events.resize(cut.segments[0].log.events.size() - 2);
    EXPECT_EQ(playBackReplay(cut, mapBytes).outcome, PlaybackOutcome::DESYNC);

    std::vector<uint8_t> otherMap = mapBytes;
    test::putTile(otherMap, 20, 20, 3, 219);
    EXPECT_EQ(playBackReplay(replay, otherMap).outcome, PlaybackOutcome::MAP_DIFFERENT);

    Replay older = replay;
    older.rulesVersion = RULES_VERSION + 1;
    EXPECT_EQ(playBackReplay(older, mapBytes).outcome, PlaybackOutcome::RULES_DIFFERENT);
}

}  // namespace
}  // namespace glyphcave

namespace glyphcave {
namespace {

// The bot plays the tutorial as a player would, recorded: its replay plays back to the same end,
// drawn or not, pass for pass.
TEST_F(ReplayTest, TheBotsRecordedGamePlaysBackToItsEnd) {
    const std::string tutorial =
        test::readFile(std::string(PROJECT_SOURCE_DIR) + "/maps/tutorial.map");
    const std::vector<uint8_t> map(tutorial.begin(), tutorial.end());
    const Replay replay = recordBotGame(map, "maps/tutorial.map", 3, CAREFUL_PLAYER, 60);
    EXPECT_GT(replay.endLevel, 3);
    const PlaybackResult result = playBackReplay(replay, map);
    EXPECT_EQ(result.outcome, PlaybackOutcome::PLAYED) << result.message;
    EXPECT_EQ(result.level, replay.endLevel);
    EXPECT_EQ(result.score, replay.endScore);
    std::printf("bot: level %d score %d looks %zu bytes %zu seconds %.1f\n", replay.endLevel,
                replay.endScore, replay.segments[0].log.lookSizes.size(),
                replayBytes(replay).size(),
                static_cast<double>(replay.segments[0].endMs - replay.segments[0].startMs) / 1000);
}

}  // namespace
}  // namespace glyphcave

namespace glyphcave {
namespace {

// Watching shows the game as it was played at its own pace, twice as fast after Tab, and winds
// back: paused, Right shows the next step of the enemies, Left the one before again.
TEST_F(ReplayTest, WatchingShowsTheGameAtItsPaceAndStepsBothWays) {
    seedRandom(21);
    headless::setClock(2);
    press(KEY_UP, 2.3, 2.35);
    press(KEY_SPACE, 4.0, 4.05, ' ');
    const PassScreens played = playRecorded(1, 0, START_WHIPS);
    const Replay replay = gameRecording.replay;
    const double length =
        static_cast<double>(replay.segments[0].endMs - replay.segments[0].startMs) / 1000;
    ASSERT_GT(length, 3);

    // At 1x to the end, then any key back.
    headless::setClock(100);
    headless::queueKeyStroke(KEY_ENTER, ENTER_BYTE, 100 + length + 1);
    watchReplay(replay, mapBytes);
    EXPECT_NEAR(secondsNow(), 100 + length + 1.05, 0.1);
    EXPECT_EQ(shownDigest(), played.back());

    // Tab at once: 2x; then paused, two steps on and one back.
    headless::setClock(200);
    headless::queueKeyDown(KEY_TAB, 200);
    headless::queueKeyUp(KEY_TAB, 200.01);
    headless::queueKeyDown(KEY_SPACE, 200.6);  // 1.2 s of play in
    headless::queueKeyUp(KEY_SPACE, 200.61);
    headless::queueKeyDown(KEY_RIGHT, 201);
    headless::queueKeyUp(KEY_RIGHT, 201.01);
    headless::queueKeyDown(KEY_RIGHT, 202);
    headless::queueKeyUp(KEY_RIGHT, 202.01);
    headless::queueKeyDown(KEY_LEFT, 203);
    headless::queueKeyUp(KEY_LEFT, 203.01);
    headless::queueKeyDown(KEY_ESCAPE, 204);
    headless::queueKeyUp(KEY_ESCAPE, 204.01);
    const uint32_t before = pursuitSteps;
    watchReplay(replay, mapBytes);
    // Steps at 0.5 s and 1 s of play before the pause, two on and one back: three.
    EXPECT_EQ(pursuitSteps - before, 3u);
    EXPECT_NEAR(secondsNow(), 204, 0.05);
    EXPECT_EQ(playInput.mode, InputMode::LIVE);
}

}  // namespace
}  // namespace glyphcave
