#include "levels/map_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_store.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

namespace fs = std::filesystem;

struct MapFolderTest : ::testing::Test {
    test::WorkFolder work;
    void SetUp() override { work.enter(); }
    void TearDown() override { work.leave(); }
};

// The listing the game's prompt and the editor's chooser share: regular files ending in ".map"
// after at least one byte, in file name order ("a-b.map" before "a.map"), without the ending.
TEST_F(MapFolderTest, TheListingHoldsTheMapsInFileNameOrder) {
    for (const char* name : {"maps/a.map", "maps/a-b.map", "maps/b.map.map", "maps/.map",
                             "maps/notes.txt", "maps/amap"}) {
        test::writeFile(name, "");
    }
    fs::create_directory("maps/folder.map");
    // A link's target is resolved from the link's own folder, so this one reaches maps/a.map and
    // is listed, while the next one leads nowhere and is left out.
    fs::create_symlink("a.map", "maps/link.map");
    fs::create_symlink("nowhere.map", "maps/broken.map");
    // Only the last ending is cut, so b.map.map is listed as b.map and mapPathOf adds the ending
    // back.
    EXPECT_EQ(listedMapNames(), (std::vector<std::string>{"a-b", "a", "b.map", "link"}));
    EXPECT_EQ(mapPathOf("b.map"), "maps/b.map.map");
    fs::remove_all("maps");
    EXPECT_TRUE(listedMapNames().empty());
}

TEST_F(MapFolderTest, AMapFileIsReadWithWhatItsLengthMeans) {
    // The second argument decides whether a missing file is created: false reports it as missing,
    // true makes an empty one and reads it.
    MapFileRead map = readMapFile("maps/none.map", false);
    EXPECT_TRUE(map.missing);
    EXPECT_FALSE(map.read);
    EXPECT_FALSE(test::fileExists("maps/none.map"));

    map = readMapFile("maps/none.map", true);
    EXPECT_TRUE(map.read);
    EXPECT_EQ(map.length, 0u);
    EXPECT_NE(map.warning.find("empty"), std::string::npos);
    EXPECT_TRUE(test::fileExists("maps/none.map"));

    test::writeFile("maps/full.map", std::string(MAP_FILE_BYTES, '\7'));
    map = readMapFile("maps/full.map", false);
    EXPECT_EQ(map.bytes.size(), static_cast<size_t>(MAP_FILE_BYTES));
    EXPECT_TRUE(map.warning.empty());

    test::writeFile("maps/long.map", std::string(MAP_FILE_BYTES + 10, '\7'));
    map = readMapFile("maps/long.map", false);
    EXPECT_EQ(map.bytes.size(), static_cast<size_t>(MAP_FILE_BYTES));
    // length keeps the size on disk, although bytes stops at MAP_FILE_BYTES.
    EXPECT_EQ(map.length, MAP_FILE_BYTES + 10u);
    EXPECT_NE(map.warning.find("10 more"), std::string::npos);

    fs::create_directory("maps/folder.map");
    map = readMapFile("maps/folder.map", true);
    EXPECT_FALSE(map.read);
    EXPECT_FALSE(map.missing);
    EXPECT_EQ(map.reason, "not a regular file");
}

TEST(MapNames, LettersDigitsDashAndUnderscoreOnly) {
    for (const char* name : {"a", "Z9", "my-cave_01", "___"}) {
        EXPECT_TRUE(isPortableMapName(name)) << name;
    }
    for (const char* name : {"", ".", "..", "a.b", "a/b", "a\\b", " a", "a\n", "\xE9"}) {
        EXPECT_FALSE(isPortableMapName(name)) << name;
    }
}

}  // namespace
}  // namespace glyphcave
