// The replay reader on any file, and replays spelled from the input played back: nothing out of
// range is accepted, a file accepted writes back byte for byte, a replay written reads back the
// same, and a replay plays to the same end every time it is played.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game_reset.h"
#include "levels/level_store.h"
#include "play/game_state.h"
#include "play/replay_playback.h"
#include "records/replay_file.h"
#include "shell/glyph_tables.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

// Played replays stay short, so an input never runs for long.
constexpr uint64_t MOST_PLAY_MS = 20000;

void checkInRange(const Replay& r) {
    const char* where = "readReplay";
    check(!r.mapPath.empty() && r.mapPath.size() <= 255, "a map path read has 1..255 bytes", where);
    check(!r.segments.empty() && r.segments.size() <= REPLAY_SEGMENTS, "1..255 parts", where);
    for (const ReplaySegment& s : r.segments) {
        check(s.startLevel >= 1 && s.startLevel <= 90, "a part starts on a level 1..90", where);
        check(s.startScore >= 0 && s.startWhips <= MAX_WHIPS && s.whipFrame <= 8,
              "a part's figures are within range", where);
        check(s.endMs >= s.startMs && s.endMs - s.startMs <= SEGMENT_MS,
              "a part's length is within range", where);
        size_t events = 0;
        for (uint32_t size : s.log.lookSizes) {
            check(size >= 1 && size <= static_cast<uint32_t>(LOOK_EVENTS),
                  "a look gives 1..4096 events", where);
            events += size;
        }
        check(events == s.log.events.size(), "the looks hold every event", where);
        uint64_t last = s.startMs;
        for (const InputEvent& e : s.log.events) {
            check(e.kind < INPUT_KINDS, "an input is of a known kind", where);
            check(e.atMs >= last && e.atMs <= s.endMs, "inputs come in order within the part",
                  where);
            last = e.atMs;
        }
    }
    check(r.endLevel >= 1 && r.endLevel <= FINAL_LEVEL && r.endScore >= 0,
          "the end is within range", where);
    check(r.ending == ReplayEnding::OVER || r.name.empty(), "a saved ending has no name", where);
}

// One short part from the input: its figures, then looks of key events at times of its choosing.
Replay replayFromInput(FuzzInput& input, const std::vector<uint8_t>& map) {
    Replay r{};
    r.rulesVersion = RULES_VERSION;
    r.mapPath = "maps/cave.map";
    r.mapSha256 = mapDigest(map);
    ReplaySegment s{};
    s.startLevel = static_cast<uint8_t>(1 + takeBelow(input, 3));
    s.startScore = takeByte(input);
    s.startWhips = static_cast<uint8_t>(takeBelow(input, MAX_WHIPS + 1));
    s.whipFrame = static_cast<uint8_t>(takeBelow(input, 9));
    s.whipDue = static_cast<float>(takeByte(input)) / 100;
    s.seedWord = takeByte(input);
    s.draws = takeByte(input);
    s.startMs = takeByte(input);
    uint64_t at = s.startMs;
    constexpr uint8_t KEYS[] = {72, 80, 75, 77, 57, 25, 84, 1, 16, 31, 28, 0, 200};
    while (inputLeft(input) && at < s.startMs + MOST_PLAY_MS) {
        at += static_cast<uint64_t>(takeByte(input)) * 4;
        const int size = 1 + takeBelow(input, 4);
        s.log.lookSizes.push_back(static_cast<uint32_t>(size));
        for (int i = 0; i < size; ++i) {
            const uint8_t kind = static_cast<uint8_t>(takeBelow(input, INPUT_KINDS));
            const bool codeless =
                kind == INPUT_CLOSE || kind == static_cast<uint8_t>(KeyEventKind::ALL_KEYS_UP);
            const uint8_t pick = takeByte(input);
            const uint8_t code = codeless ? 0
                                 : kind == static_cast<uint8_t>(KeyEventKind::TYPED_BYTE)
                                     ? pick
                                     : KEYS[pick % sizeof KEYS];
            s.log.events.push_back({at, kind, code});
        }
    }
    s.endMs = at + takeBelow(input, 8) * 500;
    r.segments.push_back(s);
    r.ending = takeByte(input) % 2 == 0 ? ReplayEnding::OVER : ReplayEnding::SAVED;
    r.endLevel = 1;
    r.name = r.ending == ReplayEnding::OVER ? "FUZZ" : "";
    return r;
}

// Floor in rows and columns 1..30 of every level, the player in the middle, an exit three cells
// above him on level 1: enemies reach him within seconds and a few steps leave the level.
std::vector<uint8_t> openCave() {
    std::vector<uint8_t> map(MAP_FILE_BYTES, 0);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        for (int row = 1; row <= 30; ++row) {
            for (int col = 1; col <= 30; ++col) {
                map[static_cast<size_t>(mapTileOffset(row, col, level))] = FLOOR_GLYPH;
            }
        }
        map[static_cast<size_t>(PLAYER_ROWS_OFFSET + level)] = 15;
        map[static_cast<size_t>(PLAYER_COLS_OFFSET + level)] = 15;
    }
    map[static_cast<size_t>(mapTileOffset(12, 15, 1))] = EXIT_GLYPH;
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::resetGame();
    FuzzInput input = fuzzInput(data, size);
    if (takeByte(input) % 2 == 0) {
        const std::string text = takeBytes(input, size);
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        Replay read;
        std::string error;
        if (!readReplay(bytes, read, error)) {
            check(!error.empty() && error.find('\n') == std::string::npos,
                  "a file refused says why in one line", "readReplay");
            return 0;
        }
        checkInRange(read);
        check(replayBytes(read) == bytes, "a file accepted writes back byte for byte",
              "replayBytes");
        return 0;
    }

    static bool prepared = false;
    if (!prepared) {
        prepareReplayPlayback();
        prepared = true;
    }
    static const std::vector<uint8_t> map = openCave();
    Replay replay = replayFromInput(input, map);
    Replay read;
    std::string error;
    check(readReplay(replayBytes(replay), read, error), "a replay written reads back",
          error.c_str());
    check(replayBytes(read) == replayBytes(replay), "a replay written reads back the same",
          "readReplay");
    const PlaybackResult first = playBackReplay(read, map);
    check(first.outcome == PlaybackOutcome::PLAYED || first.outcome == PlaybackOutcome::DESYNC,
          "a replay on its own map plays or falls out of step", "playBackReplay");
    // The end it reached, taken as the recorded end, plays to the same end again.
    read.endLevel = first.level;
    read.endScore = first.score;
    read.finished = first.finished;
    const PlaybackResult again = playBackReplay(read, map);
    check(again.level == first.level && again.score == first.score &&
              again.finished == first.finished,
          "a replay plays to the same end every time", "playBackReplay");
    check(first.outcome == PlaybackOutcome::DESYNC || again.outcome == PlaybackOutcome::PLAYED,
          "a replay that played plays again", "playBackReplay");
    return 0;
}
