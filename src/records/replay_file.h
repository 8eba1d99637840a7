// replay_file.h -- a recorded game as a record, and the small versioned file that holds it
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "levels/enemy_rules.h"
#include "records/sha256.h"
#include "shell/play_input.h"

namespace glyphcave {

inline constexpr char REPLAY_MAGIC[8] = {'G', 'C', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr uint16_t REPLAY_FORMAT_VERSION = 1;
// The version of the game's rules: moves on with every change of a rule that changes how a
// recorded game goes, which the recorded games among the tests show. A replay of other rules is
// refused when played back, never played with these.
inline constexpr uint16_t RULES_VERSION = 1;

// Bytes of a replay file that are read; a longer one is no file the game wrote.
inline constexpr size_t REPLAY_FILE_LIMIT = 16u << 20;
inline constexpr int REPLAY_SEGMENTS = 255;
inline constexpr uint32_t SEGMENT_LOOKS = 1u << 22;
inline constexpr uint64_t SEGMENT_MS = 1ull << 31;  // about 24 days of play in one part
inline constexpr uint64_t REPLAY_START_MS = 1ull << 40;
inline constexpr uint64_t REPLAY_DRAWS = 1ull << 32;
inline constexpr size_t REPLAY_NAME_BYTES = 255;

// How the recorded game ended: over (the end of game and the name entry followed), or saved
// (left with Escape and S, or saved at a close request) with no name.
enum class ReplayEnding : uint8_t { OVER = 0, SAVED = 1 };

// One stretch of play: a game from its set-up, or a saved game continued, up to its end or save.
// What play carries over from the game before (a whip spin under way, the enemy slots, which
// placement looks at) is kept, so the stretch plays the same wherever it is played.
struct ReplaySegment {
    uint8_t startLevel;  // 1..90
    int32_t startScore;  // 0 and up
    uint8_t startWhips;  // 0..MAX_WHIPS
    uint8_t whipFrame;   // 0..8: a spin carried over
    float whipDue;
    EnemyTable enemies;
    uint32_t seedWord;  // the random source, as seedRandomAfter takes it
    uint64_t draws;     // below REPLAY_DRAWS
    uint64_t startMs;   // play's clock at the set-up, below REPLAY_START_MS
    uint64_t endMs;     // at the end; at most SEGMENT_MS after the start
    uint32_t failedSaves;
    InputLog log;  // looks in order, none empty, none before the start or after the end
};

struct Replay {
    uint16_t rulesVersion;
    std::string mapPath;                  // as map selection loads it, 1..255 bytes
    Sha256 mapSha256;                     // of the map file's first MAP_FILE_BYTES bytes
    std::vector<ReplaySegment> segments;  // 1..REPLAY_SEGMENTS
    ReplayEnding ending;
    uint8_t endLevel;  // 1..91
    int32_t endScore;  // 0 and up
    bool finished;
    std::string name;  // as stored on the board; empty for a saved ending
};

// The file's bytes (the layout is in the README's "Files").
std::vector<uint8_t> replayBytes(const Replay& replay);
// Reads the bytes as replayBytes writes them. False, with one line saying what is wrong in
// `error`, for a file truncated, of another format version, with a value out of range, or with
// bytes after its end; `replay` is then unspecified.
bool readReplay(const std::vector<uint8_t>& bytes, Replay& replay, std::string& error);
// The same from a file, read up to REPLAY_FILE_LIMIT bytes; a file that cannot be read says why.
bool readReplayFile(const std::string& path, Replay& replay, std::string& error);

// The digest a replay names its map by: of the MAP_FILE_BYTES bytes the level store holds once
// the map is loaded (a map file's first MAP_FILE_BYTES bytes; a shorter one padded with zeros).
Sha256 mapDigest(const std::vector<uint8_t>& mapBytes);

}  // namespace glyphcave
