// The replay file: a heading, the parts of the game with their looks, and the end.
#include "records/replay_file.h"

#include <cmath>
#include <cstring>

#include "levels/level_store.h"
#include "records/game_figures.h"
#include "shell/file_access.h"

namespace glyphcave {

namespace {

// Looks with this many events or more give the count in a varint of its own.
constexpr uint32_t SHORT_LOOK_EVENTS = 7;
constexpr int VARINT_BYTES = 5;

struct Writer {
    std::vector<uint8_t> bytes;
    void byte(uint8_t value) { bytes.push_back(value); }
    void little(uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    void varint(uint64_t value) {
        do {
            uint8_t low = value & 0x7F;
            value >>= 7;
            bytes.push_back(value != 0 ? (low | 0x80) : low);
        } while (value != 0);
    }
};

// Reads forward; the first fault stops every later read and is the one reported.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    std::string error;
    bool fail(const std::string& what) {
        if (error.empty()) {
            error = what;
        }
        return false;
    }
    bool take(size_t size) {
        if (!error.empty()) {
            return false;
        }
        if (bytes.size() - at < size) {
            return fail("the replay ends too early (" + std::to_string(bytes.size()) + " bytes)");
        }
        at += size;
        return true;
    }
    uint64_t little(int size) {
        if (!take(static_cast<size_t>(size))) {
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value |= static_cast<uint64_t>(bytes[at - size + i]) << (8 * i);
        }
        return value;
    }
    uint64_t varint() {
        uint64_t value = 0;
        for (int i = 0; i < VARINT_BYTES; ++i) {
            const uint64_t byte = little(1);
            value |= (byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                // Written shortest, so a file has one spelling and reads back byte for byte.
                if (byte == 0 && i > 0) {
                    fail("a number in the replay is written longer than it needs");
                }
                return value;
            }
        }
        fail("a number in the replay is longer than any it writes");
        return 0;
    }
    // A value that must lie in first..last; out of range it reads as `first` with the fault noted.
    uint64_t ranged(uint64_t value, uint64_t first, uint64_t last, const char* what) {
        if (value < first || value > last) {
            fail(std::string("the replay's ") + what + " is out of range (" +
                 std::to_string(value) + ")");
            return first;
        }
        return value;
    }
};

void writeSegment(Writer& w, const ReplaySegment& s) {
    w.byte(s.startLevel);
    w.little(static_cast<uint32_t>(s.startScore), 4);
    w.byte(s.startWhips);
    w.byte(s.whipFrame);
    uint32_t due;
    std::memcpy(&due, &s.whipDue, sizeof due);
    w.little(due, 4);
    w.bytes.insert(w.bytes.end(), s.enemies.enemyCol, s.enemies.enemyCol + ENEMY_SLOTS);
    w.bytes.insert(w.bytes.end(), s.enemies.enemyRow, s.enemies.enemyRow + ENEMY_SLOTS);
    w.bytes.insert(w.bytes.end(), s.enemies.enemyGlyph, s.enemies.enemyGlyph + ENEMY_SLOTS);
    w.little(s.seedWord, 4);
    w.little(s.draws, 8);
    w.little(s.startMs, 8);
    w.little(s.endMs - s.startMs, 4);
    w.little(s.failedSaves, 4);
    w.little(s.log.lookSizes.size(), 4);
    uint64_t last = s.startMs;
    size_t event = 0;
    for (uint32_t size : s.log.lookSizes) {
        const uint64_t at = s.log.events[event].atMs;
        w.varint((at - last) * 8 + (size < SHORT_LOOK_EVENTS ? size : SHORT_LOOK_EVENTS));
        if (size >= SHORT_LOOK_EVENTS) {
            w.varint(size);
        }
        for (uint32_t i = 0; i < size; ++i, ++event) {
            w.byte(s.log.events[event].kind);
            w.byte(s.log.events[event].code);
        }
        last = at;
    }
}

void readSegment(Reader& r, ReplaySegment& s) {
    s.startLevel = static_cast<uint8_t>(r.ranged(r.little(1), 1, LEVEL_COUNT - 1, "start level"));
    s.startScore = static_cast<int32_t>(r.ranged(r.little(4), 0, INT32_MAX, "start score"));
    s.startWhips = static_cast<uint8_t>(r.ranged(r.little(1), 0, MAX_WHIPS, "start whips"));
    s.whipFrame = static_cast<uint8_t>(r.ranged(r.little(1), 0, 8, "whip frame"));
    const uint32_t due = static_cast<uint32_t>(r.little(4));
    std::memcpy(&s.whipDue, &due, sizeof due);
    if (!std::isfinite(s.whipDue) || s.whipDue < 0) {
        r.fail("the replay's whip time is out of range");
        s.whipDue = 0;
    }
    for (uint8_t* cells : {s.enemies.enemyCol, s.enemies.enemyRow, s.enemies.enemyGlyph}) {
        const bool glyphs = cells == s.enemies.enemyGlyph;
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            cells[slot] = static_cast<uint8_t>(
                r.ranged(r.little(1), 0, glyphs ? 255 : LEVEL_SIDE - 1, "enemy place"));
        }
    }
    s.seedWord = static_cast<uint32_t>(r.little(4));
    s.draws = r.ranged(r.little(8), 0, REPLAY_DRAWS - 1, "count of random draws");
    s.startMs = r.ranged(r.little(8), 0, REPLAY_START_MS - 1, "start time");
    s.endMs = s.startMs + r.ranged(r.little(4), 0, SEGMENT_MS, "length of play");
    s.failedSaves = static_cast<uint32_t>(r.little(4));
    const uint64_t looks = r.ranged(r.little(4), 0, SEGMENT_LOOKS, "count of looks");
    uint64_t at = s.startMs;
    for (uint64_t look = 0; look < looks && r.error.empty(); ++look) {
        const uint64_t head = r.varint();
        uint64_t size = head % 8;
        if (size == SHORT_LOOK_EVENTS) {
            size = r.ranged(r.varint(), SHORT_LOOK_EVENTS, LOOK_EVENTS, "size of a look");
        }
        r.ranged(size, 1, LOOK_EVENTS, "size of a look");
        at += head / 8;
        r.ranged(at, s.startMs, s.endMs, "time of a look");
        if (!r.take(2 * size)) {
            break;
        }
        s.log.lookSizes.push_back(static_cast<uint32_t>(size));
        for (size_t i = r.at - 2 * size; i < r.at; i += 2) {
            const uint8_t kind = r.bytes[i], code = r.bytes[i + 1];
            r.ranged(kind, 0, INPUT_KINDS - 1, "kind of an input");
            const bool codeless =
                kind == INPUT_CLOSE || kind == static_cast<uint8_t>(KeyEventKind::ALL_KEYS_UP);
            if (codeless) {
                r.ranged(code, 0, 0, "code of a close or focus loss");
            }
            s.log.events.push_back({at, kind, code});
        }
    }
}

}  // namespace

std::vector<uint8_t> replayBytes(const Replay& replay) {
    Writer w;
    w.bytes.assign(REPLAY_MAGIC, REPLAY_MAGIC + sizeof REPLAY_MAGIC);
    w.little(REPLAY_FORMAT_VERSION, 2);
    w.little(replay.rulesVersion, 2);
    w.byte(static_cast<uint8_t>(replay.mapPath.size()));
    w.bytes.insert(w.bytes.end(), replay.mapPath.begin(), replay.mapPath.end());
    w.bytes.insert(w.bytes.end(), replay.mapSha256.begin(), replay.mapSha256.end());
    w.byte(static_cast<uint8_t>(replay.segments.size()));
    for (const ReplaySegment& segment : replay.segments) {
        writeSegment(w, segment);
    }
    w.byte(static_cast<uint8_t>(replay.ending));
    w.byte(replay.endLevel);
    w.little(static_cast<uint32_t>(replay.endScore), 4);
    w.byte(replay.finished ? 1 : 0);
    w.byte(static_cast<uint8_t>(replay.name.size()));
    w.bytes.insert(w.bytes.end(), replay.name.begin(), replay.name.end());
    return w.bytes;
}

bool readReplay(const std::vector<uint8_t>& bytes, Replay& replay, std::string& error) {
    replay = Replay{};
    Reader r{bytes, 0, {}};
    if (bytes.size() < sizeof REPLAY_MAGIC ||
        std::memcmp(bytes.data(), REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0) {
        error = "not a replay file";
        return false;
    }
    r.at = sizeof REPLAY_MAGIC;
    const uint64_t format = r.little(2);
    if (r.error.empty() && format != REPLAY_FORMAT_VERSION) {
        error = "unknown replay version " + std::to_string(format);
        return false;
    }
    replay.rulesVersion = static_cast<uint16_t>(r.little(2));
    const uint64_t pathSize = r.ranged(r.little(1), 1, 255, "map name length");
    if (r.take(pathSize)) {
        replay.mapPath.assign(bytes.begin() + static_cast<long>(r.at - pathSize),
                              bytes.begin() + static_cast<long>(r.at));
    }
    for (char c : replay.mapPath) {
        if (static_cast<uint8_t>(c) < 32) {
            r.fail("the replay's map name holds a control byte");
        }
    }
    if (r.take(32)) {
        std::memcpy(replay.mapSha256.data(), bytes.data() + r.at - 32, 32);
    }
    const uint64_t segments = r.ranged(r.little(1), 1, REPLAY_SEGMENTS, "count of parts");
    for (uint64_t i = 0; i < segments && r.error.empty(); ++i) {
        replay.segments.emplace_back();
        readSegment(r, replay.segments.back());
    }
    replay.ending = static_cast<ReplayEnding>(r.ranged(r.little(1), 0, 1, "ending"));
    replay.endLevel = static_cast<uint8_t>(r.ranged(r.little(1), 1, FINAL_LEVEL, "end level"));
    replay.endScore = static_cast<int32_t>(r.ranged(r.little(4), 0, INT32_MAX, "end score"));
    replay.finished = r.ranged(r.little(1), 0, 1, "finished flag") == 1;
    const uint64_t nameSize = r.ranged(r.little(1), 0, REPLAY_NAME_BYTES, "name length");
    if (r.take(nameSize)) {
        replay.name.assign(bytes.begin() + static_cast<long>(r.at - nameSize),
                           bytes.begin() + static_cast<long>(r.at));
    }
    if (r.error.empty() && replay.ending == ReplayEnding::SAVED && !replay.name.empty()) {
        r.fail("a saved game's replay has a name");
    }
    if (r.error.empty() && r.at != bytes.size()) {
        r.fail("the replay has " + std::to_string(bytes.size() - r.at) + " bytes after its end");
    }
    error = r.error;
    return error.empty();
}

bool readReplayFile(const std::string& path, Replay& replay, std::string& error) {
    FileRead file = readFileStart(path, REPLAY_FILE_LIMIT + 1, false);
    if (!file.read) {
        error = "cannot read " + path + (file.reason.empty() ? "" : ": " + file.reason);
        return false;
    }
    if (file.bytes.size() > REPLAY_FILE_LIMIT) {
        error = path + " is too long for a replay";
        return false;
    }
    if (!readReplay(file.bytes, replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

Sha256 mapDigest(const std::vector<uint8_t>& mapBytes) {
    // As the level store holds the map once loaded: a shorter file reads as zeros beyond its end.
    std::vector<uint8_t> loaded(MAP_FILE_BYTES, 0);
    std::memcpy(loaded.data(), mapBytes.data(),
                mapBytes.size() < loaded.size() ? mapBytes.size() : loaded.size());
    return sha256(loaded.data(), loaded.size());
}

}  // namespace glyphcave
