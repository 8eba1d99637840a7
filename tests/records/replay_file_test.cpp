// The replay file: written and read back the same, and every kind of broken file refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "records/replay_file.h"
#include "records/sha256.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

// A replay of two parts with every field away from zero, and looks of one, seven and many events.
Replay sampleReplay() {
    Replay r{};
    r.rulesVersion = RULES_VERSION;
    r.mapPath = "maps/cave.map";
    for (int i = 0; i < 32; ++i) {
        r.mapSha256[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    for (int part = 0; part < 2; ++part) {
        ReplaySegment s{};
        s.startLevel = static_cast<uint8_t>(part == 0 ? 1 : 4);
        s.startScore = part * 412;
        s.startWhips = 17;
        s.whipFrame = 3;
        s.whipDue = 12.25f;
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            s.enemies.enemyRow[slot] = static_cast<uint8_t>(slot % 32);
            s.enemies.enemyCol[slot] = static_cast<uint8_t>((slot * 5) % 32);
            s.enemies.enemyGlyph[slot] = static_cast<uint8_t>(200 + slot);
        }
        s.seedWord = 0xDEADBEEF;
        s.draws = 123456;
        s.startMs = 5000 + part * 1000000;
        uint64_t at = s.startMs;
        for (uint32_t size : {1u, 7u, 2u, 300u}) {
            at += 137;
            s.log.lookSizes.push_back(size);
            for (uint32_t i = 0; i < size; ++i) {
                s.log.events.push_back({at, static_cast<uint8_t>(i % 4), static_cast<uint8_t>(i)});
            }
        }
        s.log.lookSizes.push_back(1);
        s.log.events.push_back({at + 200000, INPUT_CLOSE, 0});  // a wide gap: a longer varint
        s.endMs = at + 200500;
        s.failedSaves = static_cast<uint32_t>(part);
        r.segments.push_back(s);
    }
    r.ending = ReplayEnding::OVER;
    r.endLevel = 6;
    r.endScore = 913;
    r.finished = false;
    r.name = "ANN \x81";
    return r;
}

bool sameReplay(const Replay& a, const Replay& b) {
    return replayBytes(a) == replayBytes(b);
}

TEST(ReplayFileTest, AReplayWrittenAndReadBackIsTheSame) {
    const Replay written = sampleReplay();
    const std::vector<uint8_t> bytes = replayBytes(written);
    Replay read;
    std::string error;
    ASSERT_TRUE(readReplay(bytes, read, error)) << error;
    EXPECT_TRUE(sameReplay(read, written));
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.segments[1].log.events.back().atMs, written.segments[1].log.events.back().atMs);
    EXPECT_EQ(read.segments[0].whipDue, 12.25f);
    EXPECT_EQ(
        std::memcmp(&read.segments[1].enemies, &written.segments[1].enemies, sizeof(EnemyTable)),
        0);
}

// Every cut of a good file is refused, without reading past what is there.
TEST(ReplayFileTest, EveryTruncatedFileIsRefused) {
    const std::vector<uint8_t> bytes = replayBytes(sampleReplay());
    for (size_t size = 0; size < bytes.size(); ++size) {
        Replay read;
        std::string error;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_FALSE(readReplay(cut, read, error)) << size;
        EXPECT_FALSE(error.empty()) << size;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Each kind of broken file, made from a good one, and the line that refuses it.
TEST(ReplayFileTest, EachKindOfBrokenFileIsRefusedWithOneClearLine) {
    constexpr size_t VERSION_AT = 8;
    constexpr size_t PATH_AT = 13;  // after the magic, the versions and the path length
    constexpr size_t partAt = PATH_AT + 13 + 32 + 1;
    const std::vector<uint8_t> good = replayBytes(sampleReplay());
    // The ending, the end level, score, finished and the name's length, before the 5-byte name.
    const size_t endAt = good.size() - 5 - 8;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> breakIt;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a replay file"},
        {"garbage", [](std::vector<uint8_t>& b) { b.assign(b.size(), 0xA5); }, "not a replay file"},
        {"another format", [](std::vector<uint8_t>& b) { b[VERSION_AT] = 2; },
         "unknown replay version 2"},
        {"no map name", [](std::vector<uint8_t>& b) { b[PATH_AT - 1] = 0; },
         "the replay's map name length is out of range (0)"},
        {"control byte in the map name", [](std::vector<uint8_t>& b) { b[PATH_AT + 4] = '\n'; },
         "the replay's map name holds a control byte"},
        {"no parts", [](std::vector<uint8_t>& b) { b[partAt - 1] = 0; },
         "the replay's count of parts is out of range (0)"},
        {"level 0", [](std::vector<uint8_t>& b) { b[partAt] = 0; },
         "the replay's start level is out of range (0)"},
        {"level 91", [](std::vector<uint8_t>& b) { b[partAt] = 91; },
         "the replay's start level is out of range (91)"},
        {"negative score", [](std::vector<uint8_t>& b) { b[partAt + 4] = 0x80; },
         "the replay's start score is out of range (2147483648)"},
        {"101 whips", [](std::vector<uint8_t>& b) { b[partAt + 5] = 101; },
         "the replay's start whips is out of range (101)"},
        {"whip frame 9", [](std::vector<uint8_t>& b) { b[partAt + 6] = 9; },
         "the replay's whip frame is out of range (9)"},
        {"an enemy off the level", [](std::vector<uint8_t>& b) { b[partAt + 11] = 32; },
         "the replay's enemy place is out of range (32)"},
        {"an unknown ending", [endAt](std::vector<uint8_t>& b) { b[endAt] = 2; },
         "the replay's ending is out of range (2)"},
        {"a name on a saved game", [endAt](std::vector<uint8_t>& b) { b[endAt] = 1; },
         "a saved game's replay has a name"},
        {"end level 92", [endAt](std::vector<uint8_t>& b) { b[endAt + 1] = 92; },
         "the replay's end level is out of range (92)"},
        {"finished 2", [endAt](std::vector<uint8_t>& b) { b[endAt + 6] = 2; },
         "the replay's finished flag is out of range (2)"},
        {"a name longer than the file", [endAt](std::vector<uint8_t>& b) { b[endAt + 7] = 6; },
         "the replay ends too early"},
        {"a byte after the end", [](std::vector<uint8_t>& b) { b.push_back(0); },
         "the replay has 1 bytes after its end"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.breakIt(bytes);
        Replay read;
        std::string error;
        EXPECT_FALSE(readReplay(bytes, read, error)) << c.what;
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.what << ": " << error;
    }
}

// The looks' own fields: kinds, empty looks, times that leave the part.
TEST(ReplayFileTest, LooksOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Replay&)> breakIt;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"an unknown kind", [](Replay& r) { r.segments[0].log.events[0].kind = INPUT_KINDS; },
         "the replay's kind of an input is out of range (7)"},
        {"a close with a code", [](Replay& r) { r.segments[0].log.events.back().code = 1; },
         "the replay's code of a close or focus loss is out of range (1)"},
        {"a look after the end", [](Replay& r) { r.segments[1].endMs -= 1000; },
         "the replay's time of a look is out of range"},
        {"an empty look",
         [](Replay& r) {
             r.segments[0].log.lookSizes.insert(r.segments[0].log.lookSizes.begin(), 0);
         },
         "the replay's size of a look is out of range (0)"},
    };
    for (const Case& c : cases) {
        Replay replay = sampleReplay();
        c.breakIt(replay);
        Replay read;
        std::string error;
        EXPECT_FALSE(readReplay(replayBytes(replay), read, error)) << c.what;
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.what << ": " << error;
    }
}

TEST(ReplayFileTest, AFileThatCannotBeReadSaysWhy) {
    test::WorkFolder work;
    work.enter();
    Replay read;
    std::string error;
    EXPECT_FALSE(readReplayFile("replays/none.replay", read, error));
    EXPECT_EQ(error.rfind("cannot read replays/none.replay", 0), 0u) << error;
    test::writeFile("bad.replay", "GCREPLAY\x01");
    EXPECT_FALSE(readReplayFile("bad.replay", read, error));
    EXPECT_EQ(error.rfind("bad.replay: the replay ends too early", 0), 0u) << error;
    work.leave();
}

TEST(Sha256Test, KnownDigests) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'),
         "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sha256Hex(sha256(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size())),
                  c.hex)
            << c.text.size();
    }
}

}  // namespace
}  // namespace glyphcave
