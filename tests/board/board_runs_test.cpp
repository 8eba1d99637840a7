// Runs sent to the board: played back with the game's own code, kept when they reach the end
// they claim, refused in words otherwise, with the board unchanged where it should be.
#include "board/board_fixture.h"
#include "board/run_check.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "shell/keyboard.h"
#include "support/map_fixture.h"

namespace glyphcave::test {
namespace {

// A game on `map` with the random source seeded by `seed`: whips and steps, then given up with
// Escape and Q.
Replay scriptedGame(const std::string& map, const std::string& path, uint32_t seed,
                    const std::string& name, int steps = 18) {
    prepareReplayPlayback();
    std::vector<InputEvent> keys;
    const uint8_t moves[] = {KEY_SPACE, KEY_RIGHT, KEY_SPACE, KEY_DOWN, KEY_SPACE, KEY_LEFT};
    uint64_t at = 400;
    for (int step = 0; step < steps; ++step, at += 250) {
        const uint8_t key = moves[step % 6];
        keys.push_back({at, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), key});
        keys.push_back({at, static_cast<uint8_t>(KeyEventKind::TYPED_KEY), key});
        keys.push_back({at + 60, static_cast<uint8_t>(KeyEventKind::KEY_UP), key});
    }
    keys.push_back({at, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_ESCAPE});
    keys.push_back({at + 50, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_ESCAPE});
    keys.push_back({at + 100, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), KEY_Q});
    keys.push_back({at + 100, static_cast<uint8_t>(KeyEventKind::TYPED_BYTE), 'q'});
    keys.push_back({at + 150, static_cast<uint8_t>(KeyEventKind::KEY_UP), KEY_Q});
    return recordScriptedGame(std::vector<uint8_t>(map.begin(), map.end()), path, keys, seed, name);
}

std::string bytesOf(const Replay& replay) {
    std::vector<uint8_t> bytes = replayBytes(replay);
    return std::string(bytes.begin(), bytes.end());
}

std::string entryJson(const Replay& replay) {
    return "\"name\": \"" + replay.name + "\", \"level\": " + std::to_string(replay.endLevel) +
           ", \"score\": " + std::to_string(replay.endScore) +
           ", \"finished\": " + (replay.finished ? "true" : "false");
}

struct BoardRunsTest : BoardServerTest {
    const std::string map = projectFile("data/default.map");
    std::string boardPath() { return "/api/boards/" + mapKeyOf(map); }
    std::string board() { return get(boardPath() + "?limit=100")->body; }
};

TEST_P(BoardRunsTest, ARecordedGameIsKeptWithItsRankAndTheSameRunTwiceOnce) {
    startBoard();
    const Replay ann = scriptedGame(map, "data/default.map", 12345, "ANN");
    auto kept = post("/api/runs", bytesOf(ann));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->status, 201) << kept->body;
    EXPECT_EQ(kept->body, "{" + entryJson(ann) + ", \"rank\": 1, \"total\": 1}");
    EXPECT_EQ(board(),
              "{\"map\": \"" + mapKeyOf(map) + "\", \"entries\": [{" + entryJson(ann) + "}]}");

    auto again = post("/api/runs", bytesOf(ann));
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(again->body, kept->body);
    // The name is not played back: the same run under another name is the same run.
    Replay renamed = ann;
    renamed.name = "MALLORY";
    auto stolen = post("/api/runs", bytesOf(renamed));
    EXPECT_EQ(stolen->status, 200);
    EXPECT_NE(stolen->body.find("\"name\": \"ANN\""), std::string::npos);

    const Replay bob = scriptedGame(map, "data/default.map", 777, "x'); DROP TABLE runs; --");
    auto second = post("/api/runs", bytesOf(bob));
    ASSERT_EQ(second->status, 201) << second->body;
    EXPECT_NE(second->body.find("\"name\": \"x'); DROP TABLE runs; --\""), std::string::npos);
    EXPECT_NE(second->body.find("\"total\": 2"), std::string::npos);
    const std::string both = board();
    EXPECT_NE(both.find(entryJson(ann)), std::string::npos);
    EXPECT_NE(both.find(entryJson(bob)), std::string::npos);
}

TEST_P(BoardRunsTest, RunsThatDoNotCountAreRefusedInWordsAndTheBoardStaysAsItWas) {
    startBoard({"--replay-cpu-ms", "5000"});
    const Replay ann = scriptedGame(map, "data/default.map", 12345, "ANN");
    ASSERT_EQ(post("/api/runs", bytesOf(ann))->status, 201);
    const std::string before = board();

    Replay forged = ann;
    forged.endScore += 100;
    Replay moved = ann;
    moved.endLevel = static_cast<uint8_t>(ann.endLevel + 1);
    Replay saved = scriptedGame(map, "data/default.map", 5, "");
    saved.ending = ReplayEnding::SAVED;
    Replay quoted = scriptedGame(map, "data/default.map", 6, "say \"hi\"");
    std::string other = openCaveMap(15, 15);
    const Replay elsewhere = scriptedGame(other, "maps/cave.map", 12345, "EVE");
    const std::string whole = bytesOf(ann);
    struct Refusal {
        const char* what;
        std::string body;
        int status;
    };
    const Refusal refusals[] = {
        {"a truncated replay", whole.substr(0, whole.size() - 7), 400},
        {"half a replay", whole.substr(0, whole.size() / 2), 400},
        {"a replay with bytes after it", whole + "x", 400},
        {"garbage", std::string("GCREPLAY\x07\x00garbage", 17), 400},
        {"a map file", map, 400},
        {"an edited score", bytesOf(forged), 422},
        {"an edited level", bytesOf(moved), 422},
        {"a saved game", bytesOf(saved), 422},
        {"a name the entry cannot give", bytesOf(quoted), 422},
        {"a run on a map the board lacks", bytesOf(elsewhere), 404},
    };
    for (const Refusal& refusal : refusals) {
        auto answer = post("/api/runs", refusal.body);
        ASSERT_TRUE(answer) << refusal.what;
        EXPECT_EQ(answer->status, refusal.status) << refusal.what << ": " << answer->body;
        EXPECT_EQ(answer->body.rfind("{\"error\": \"", 0), 0u) << refusal.what;
    }
    EXPECT_EQ(board(), before);

    // Once the board holds the map, the same run counts.
    ASSERT_EQ(post("/api/maps", other)->status, 201);
    EXPECT_EQ(post("/api/runs", bytesOf(elsewhere))->status, 201);
}

TEST_P(BoardRunsTest, ARunOverTheCpuCapIsStopped) {
    // A game of a few minutes, which takes many kernel ticks of CPU to play back.
    const std::string replay = bytesOf(scriptedGame(map, "data/default.map", 1, "ANN", 1200));
    RunPlayback whole = playRunBack(replay, map, 20000);
    EXPECT_EQ(whole.outcome, RunOutcome::REACHED_END) << whole.error;
    RunPlayback playback = playRunBack(replay, map, 1);
    EXPECT_EQ(playback.outcome, RunOutcome::TOO_LONG) << playback.error;
    EXPECT_NE(playback.error.find("1 ms"), std::string::npos);
    EXPECT_LT(playback.cpuMs, 1000);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardRunsTest, BOARD_BACKENDS);

}  // namespace
}  // namespace glyphcave::test
