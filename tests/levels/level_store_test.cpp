#include "levels/level_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "shell/glyph_tables.h"
#include "support/level_builder.h"
#include "support/not_under_node.h"
#include "support/shell_fixture.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

namespace fs = std::filesystem;

// The cast keeps the sum modulo 256. Multiples of 7 alone would repeat every 256 bytes, so a read
// displaced by 256 would go unnoticed. The quotient breaks that up: offset 0 gives 3, while offset
// 256 gives 1792 + 1 + 3 = 1796, which is 4.
uint8_t pattern(size_t offset) {
    return static_cast<uint8_t>(offset * 7 + offset / 251 + 3);
}

std::vector<uint8_t> patternFile(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = pattern(i);
    }
    return bytes;
}

struct LevelStoreTest : test::ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        work.make();
        folder = work.folder;
    }
    void TearDown() override { work.leave(); }

    // The stream closes on return, so the bytes are in the file before the caller opens the path.
    // A file already there under that name is replaced, which lets loops reuse one name. A folder
    // within the name must exist beforehand.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Every player entry and every tile against what the file bytes give at each offset.
    static void expectStore(const std::function<uint8_t(size_t)>& fileByte) {
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            // Columns and rows are two byte arrays RECORD_SIZE apart, columns first: level 5 has
            // its column at offset 5 and its row at 128 + 5 = 133. A failed ASSERT leaves only
            // this helper; the calling test runs on.
            ASSERT_EQ(playerColOn(level), fileByte(static_cast<size_t>(level))) << level;
            ASSERT_EQ(playerRowOn(level), fileByte(static_cast<size_t>(RECORD_SIZE + level)))
                << level;
        }
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            for (int col = 0; col < LEVEL_SIDE; ++col) {
                for (int level = 0; level < LEVEL_COUNT; ++level) {
                    ASSERT_EQ(tileAt(row, col, level), fileByte(test::tileOffset(row, col, level)))
                        << row << "," << col << "," << level;
                }
            }
        }
    }

    // Takes the column first, whereas test::putStart takes the row first: starts put as 7, 9 are
    // expected here as 9, 7.
    static void expectAllTilesZeroAndStarts(uint8_t col, uint8_t row) {
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            ASSERT_EQ(playerColOn(level), col);
            ASSERT_EQ(playerRowOn(level), row);
        }
        expectTilesZero();
    }

    static void expectTilesZero() {
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            for (int col = 0; col < LEVEL_SIDE; ++col) {
                for (int level = 0; level < LEVEL_COUNT; ++level) {
                    ASSERT_EQ(tileAt(row, col, level), 0);
                }
            }
        }
    }

    // A map whose starts are all (row 7, column 9) and tiles all floor, loaded first.
    void loadKnownMap() {
        test::MapBytes map = test::blankMap();
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            test::putStart(map, level, 7, 9);
        }
        // Level 3 gets floor in all 32 x 32 cells, so a later check for zero tiles passes only if
        // the load in between cleared them.
        test::fillCells(map, 3, 0, 0, 31, 31, FLOOR_GLYPH);
        loadMap(write("known.map", map));
        ASSERT_TRUE(isFloor(31, 31, 3));
    }

    test::WorkFolder work;
    fs::path folder;
};

TEST_F(LevelStoreTest, CompleteFileFillsEachFieldFromItsOffset) {
    std::vector<uint8_t> file = patternFile(MAP_FILE_BYTES);
    loadMap(write("full.map", file));
    EXPECT_EQ(playerColOn(5), file[5]);
    EXPECT_EQ(playerRowOn(5), file[133]);
    // 6358 = 256 + (2 * 32 + 3) * 91 + 5: the tiles follow two records of 128 bytes, and the level
    // varies fastest, then the column, then the row.
    EXPECT_EQ(tileAt(2, 3, 5), file[6358]);
    expectStore([&](size_t offset) { return file[offset]; });
}

TEST_F(LevelStoreTest, MissingBytesReadAsZeroAndBytesBeyondTheTilesAreIgnored) {
    // The sizes sit on the borders of the layout: 91 ends the columns, 128 begins the rows, 219 =
    // 128 + 91 ends them, and 256 begins the tiles, so 257 holds a single tile byte.
    const size_t sizes[] = {
        0, 1, 91, 128, 200, 219, 256, 257, 5000, MAP_FILE_BYTES - 1, MAP_FILE_BYTES + 1000};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        resetLevelStoreForTest();
        std::vector<uint8_t> file = patternFile(size);
        loadMap(write("sized.map", file));
        expectStore([&](size_t offset) { return offset < size ? file[offset] : uint8_t{0}; });
    }
}

TEST_F(LevelStoreTest, TwoHundredByteFileGivesSeventyTwoRowsOfStarts) {
    std::vector<uint8_t> file(200, 0xAB);
    loadMap(write("short.map", file));
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        EXPECT_EQ(playerColOn(level), 0xAB);
        // 200 - 128 = 72 row entries, for levels 0 to 71. The file ends before the tiles begin at
        // 256.
        EXPECT_EQ(playerRowOn(level), level <= 71 ? 0xAB : 0) << level;
    }
    expectTilesZero();
}

TEST_F(LevelStoreTest, GaplessFileIsReadAtTheRecordOffsetsAllTheSame) {
    // 91 + 91 + 93184 bytes with no gaps: columns 1.., rows 101.., tiles from a pattern.
    std::vector<uint8_t> file;
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        file.push_back(static_cast<uint8_t>(1 + i));
    }
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        file.push_back(static_cast<uint8_t>(101 + i));
    }
    for (int i = 0; i < CUBE_BYTES; ++i) {
        file.push_back(pattern(static_cast<size_t>(i) + 5));
    }
    ASSERT_EQ(file.size(), 93366u);
    loadMap(write("gapless.map", file));
    EXPECT_EQ(playerColOn(0), 1);
    EXPECT_EQ(playerColOn(90), 91);
    EXPECT_EQ(playerRowOn(0), 101 + 37);     // offset 128 holds row entry 37
    EXPECT_EQ(playerRowOn(53), 101 + 90);    // offset 181, the last row entry
    EXPECT_EQ(playerRowOn(54), pattern(5));  // offset 182, the first tile byte
    // Every tile comes 74 bytes later than the file holds it; the last 74 read as zero.
    EXPECT_EQ(tileAt(0, 0, 0), pattern(74 + 5));
    // Level 16 of the last cell lies at 256 + 1023 * 91 + 16 = 93365, the last byte of the 93366
    // in the file. Level 17 is the first tile past the end.
    EXPECT_EQ(tileAt(31, 31, 90 - 74), pattern(CUBE_BYTES - 1 + 5));
    EXPECT_EQ(tileAt(31, 31, 90 - 73), 0);
    expectStore([&](size_t offset) { return offset < file.size() ? file[offset] : uint8_t{0}; });
}

TEST_F(LevelStoreTest, MissingFileInAnExistingFolderIsCreatedEmptyAndReadAsZeros) {
    // With a known map loaded first, the zeros below must come from the second load. An empty file
    // clears the starts too, unlike a path that cannot be opened.
    loadKnownMap();
    std::string path = (folder / "new.map").string();
    loadMap(path);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    expectAllTilesZeroAndStarts(0, 0);
}

TEST_F(LevelStoreTest, UnopenablePathsClearTheTilesAndKeepThePlayerStarts) {
    NOT_UNDER_NODE("a named pipe");
    ASSERT_EQ(mkfifo((folder / "pipe.map").c_str(), 0644), 0);
    fs::create_directory(folder / "folder.map");
    const std::string paths[] = {
        (folder / "no_such_folder" / "x.map").string(),
        (folder / "folder.map").string(),
        (folder / "pipe.map").string(),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        loadKnownMap();
        loadMap(path);
        expectAllTilesZeroAndStarts(9, 7);
    }
    EXPECT_FALSE(fs::exists(folder / "no_such_folder"));
}

TEST_F(LevelStoreTest, OffGridCellsAreNeverFloorExitOrSeenAndAreNeverWritten) {
    test::MapBytes map = test::blankMap();
    test::fillCells(map, 1, 0, 0, 31, 31, FLOOR_GLYPH);
    // The exit stands where row 5, column 32 would land in the flat cube (5 * 32 + 32 = 6 * 32 +
    // 0), so a lookup without a column check would report an exit there.
    test::putTile(map, 6, 0, 1, EXIT_GLYPH);
    test::loadImage(map);
    ASSERT_TRUE(isExit(6, 0, 1));
    const int offGrid[][3] = {{-1, 0, 1}, {32, 0, 1}, {5, 32, 1},    {7, -1, 1},
                              {0, 0, -1}, {0, 0, 91}, {255, 255, 1}, {-1000, 3, 1}};
    for (const auto& cell : offGrid) {
        EXPECT_FALSE(onGrid(cell[0], cell[1], cell[2]));
        EXPECT_EQ(tileAt(cell[0], cell[1], cell[2]), 0);
        EXPECT_FALSE(isFloor(cell[0], cell[1], cell[2]));
        EXPECT_FALSE(isExit(cell[0], cell[1], cell[2]));
        markCellSeen(cell[0], cell[1], cell[2]);
        EXPECT_FALSE(seenAt(cell[0], cell[1], cell[2]));
        setTileAt(cell[0], cell[1], cell[2], test::WALL);
    }
    // The file image must still equal the loaded map after the attempts to put a wall on each
    // off-grid cell.
    EXPECT_EQ(mapFileBytes(), std::string(map.begin(), map.end()));
    // Column 32 of row 5 and column -1 of row 7 would be row 6's first and row 6's last cell in
    // the flat cube: neither is touched.
    for (int row = 0; row < LEVEL_SIDE; ++row) {
        for (int col = 0; col < LEVEL_SIDE; ++col) {
            for (int level = 0; level < LEVEL_COUNT; ++level) {
                ASSERT_FALSE(seenAt(row, col, level));
            }
        }
    }
    // The highest row, column and level are still on the grid, which pins the upper bounds from
    // the inside.
    markCellSeen(31, 31, 90);
    EXPECT_TRUE(seenAt(31, 31, 90));
    clearSeen();
    EXPECT_FALSE(seenAt(31, 31, 90));

    setPlayerCell(91, 4, 4);
    setPlayerCell(-1, 4, 4);
    EXPECT_EQ(playerRowOn(91), 0);
    EXPECT_EQ(playerColOn(-1), 0);
    setPlayerCell(90, 4, 5);
    EXPECT_EQ(playerRowOn(90), 4);
    EXPECT_EQ(playerColOn(90), 5);
}

// A map plays up to its first level after level 1 without floor; what lies beyond is never
// reached, and level 1 plays whatever it holds.
TEST_F(LevelStoreTest, AMapPlaysUpToItsFirstLevelAfterTheFirstWithoutFloor) {
    struct PlayedCase {
        std::vector<int> floorLevels;
        int played;
    };
    // In {2, 3} level 1 counts without floor and level 4 stops the count, giving 3. In {1, 2, 3,
    // 5, 6} the gap at 4 hides 5 and 6.
    const PlayedCase cases[] = {
        {{}, 1}, {{1}, 1}, {{2, 3}, 3}, {{1, 2, 3, 5, 6}, 3}, {{1, 2, 90}, 2},
    };
    for (const PlayedCase& c : cases) {
        resetLevelStoreForTest();
        for (int level : c.floorLevels) {
            // One floor cell, here the last of the level, is enough for the level to count as
            // having floor.
            setTileAt(31, 31, level, FLOOR_GLYPH);
        }
        EXPECT_EQ(playedLevelCount(), c.played) << c.floorLevels.size() << " levels with floor";
    }
    bool everyLevel[LEVEL_COUNT];
    std::fill(std::begin(everyLevel), std::end(everyLevel), true);
    // The array has a slot for each of the levels 0 to 90, yet the result is 90: level 0 is not
    // among the played ones.
    EXPECT_EQ(playedLevelCount(everyLevel), 90);
    EXPECT_FALSE(levelHasFloor(LEVEL_COUNT));
}

TEST_F(LevelStoreTest, SetTileChangesExactlyThatCellsByteOfTheFile) {
    setTileAt(2, 3, 5, 0xAB);
    setTileAt(31, 31, 90, 0xCD);
    const std::string bytes = mapFileBytes();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(MAP_FILE_BYTES));
    EXPECT_EQ(static_cast<uint8_t>(bytes[6358]), 0xAB);
    EXPECT_EQ(static_cast<uint8_t>(bytes[MAP_FILE_BYTES - 1]), 0xCD);
    // Only the two cells set above are nonzero, so the starts and the unused bytes of both records
    // must be zero as well.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), MAP_FILE_BYTES - 2);
}

TEST_F(LevelStoreTest, SavingWhatWasLoadedGivesBackTheSameBytes) {
    std::vector<std::vector<uint8_t>> files;
    // The fixed seed gives the same files on each run. Random bytes also fill offsets 91 to 127
    // and 219 to 255, which belong to no level, so a save must carry them over too.
    std::mt19937 random(7);
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> bytes(MAP_FILE_BYTES);
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        files.push_back(bytes);
    }
    for (const char* shipped : {"data/default.map", "maps/tutorial.map", "maps/arena.map"}) {
        std::ifstream in(fs::path(PROJECT_SOURCE_DIR) / shipped, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_EQ(files.back().size(), static_cast<size_t>(MAP_FILE_BYTES)) << shipped;
    }
    for (const std::vector<uint8_t>& bytes : files) {
        // The shipped maps are only read; loading and saving work on a copy in the work folder.
        const std::string path = write("round.map", bytes);
        loadMap(path);
        ASSERT_TRUE(saveMap(path));
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> saved{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        ASSERT_EQ(saved, bytes);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST_F(LevelStoreTest, MapThatCannotBeWrittenKeepsTheOldFile) {
    setTileAt(1, 1, 1, FLOOR_GLYPH);
    EXPECT_FALSE(saveMap((folder / "no_such_folder" / "a.map").string()));
    // The folder inside makes the target a directory that is not empty, which a rename cannot
    // replace.
    fs::create_directories(folder / "a_folder.map" / "inside");
    EXPECT_FALSE(saveMap((folder / "a_folder.map").string()));
    EXPECT_TRUE(fs::is_directory(folder / "a_folder.map" / "inside"));
    // A read-only map in a read-only folder stops everyone but root. (A writable map there is
    // written in place.)
    if (getuid() != 0) {
        fs::create_directory(folder / "locked");
        const std::vector<uint8_t> old = patternFile(MAP_FILE_BYTES);
        const std::string path = write("locked/kept.map", old);
        fs::permissions(path, fs::perms::owner_read);
        // A folder without write permission takes no new or renamed files, and the file's own mode
        // bars writing in place, so both ways to save are closed.
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(saveMap(path));
        // The permissions are given back before the file is read, and entries of the folder can be
        // deleted again afterwards.
        fs::permissions(folder / "locked", fs::perms::owner_all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), old);
    }
}

}  // namespace
}  // namespace glyphcave
