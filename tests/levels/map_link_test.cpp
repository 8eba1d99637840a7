#include "levels/map_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/file_access.h"
#include "support/level_builder.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string packedCode(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> packed;
    EXPECT_TRUE(deflateBytes(bytes, packed));
    return base64UrlOf(packed);
}

TEST(MapLinkTest, Base64UrlWritesAndReadsOnlyItsOwnForm) {
    const std::vector<std::pair<std::string, std::string>> written = {
        {"", ""},
        {"f", "Zg"},
        {"fo", "Zm8"},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg"},
        {"\xfb\xff", "-_8"},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& [bytes, text] : written) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64UrlOf(bytesOf(bytes)), text);
        std::vector<uint8_t> read;
        EXPECT_TRUE(bytesOfBase64Url(text, read));
        EXPECT_EQ(read, bytesOf(bytes));
    }
    // Padding, the other alphabet's letters, a lone last letter, bits left over that are not 0.
    for (const char* refused :
         {"Zg==", "Zg=", "+/8", "Zm9v/", "Z", "Zh", "Zm9", "Zm 9v", "Zm9v\n"}) {
        SCOPED_TRACE(refused);
        std::vector<uint8_t> read = {1};
        EXPECT_FALSE(bytesOfBase64Url(refused, read));
        EXPECT_TRUE(read.empty());
    }
}

TEST(MapLinkTest, AMapGoesIntoALinkAndComesBackTheSameBytes) {
    headless::resetHeadless();
    test::MapBytes oneLevel = test::blankMap();
    test::openLevel(oneLevel, 1, 15, 15);
    test::MapBytes caveMap;
    ASSERT_TRUE(readFileStart(std::string(PROJECT_SOURCE_DIR) + "/data/default.map",
                              MAP_FILE_BYTES + 1, caveMap));
    for (const test::MapBytes& map : {oneLevel, caveMap, test::blankMap()}) {
        const std::string fragment = mapLinkFragment("cave_2-b", map);
        ASSERT_TRUE(fragment.starts_with("#map=cave_2-b:"));
        for (const std::string& link : {"https://example.org/play/" + fragment, fragment.substr(1),
                                        "https://example.org/" + fragment + "&later=Zm9v"}) {
            const LinkContents contents = readLink(link);
            EXPECT_EQ(contents.refusal, "");
            EXPECT_TRUE(contents.hasMap);
            EXPECT_FALSE(contents.hasReplay);
            EXPECT_EQ(contents.mapName, "cave_2-b");
            EXPECT_EQ(contents.mapBytes, map);
        }
    }
    // What no link may carry.
    EXPECT_EQ(mapLinkFragment("../x", oneLevel), "");
    EXPECT_EQ(mapLinkFragment("cave", test::MapBytes(MAP_FILE_BYTES - 1)), "");
}

// Each link opens whole or is refused with the player's line, and a refused one gives no bytes.
TEST(MapLinkTest, ALinkIsRefusedForAnyFaultInItsNameOrCode) {
    headless::resetHeadless();
    test::MapBytes map = test::blankMap();
    test::openLevel(map, 1, 15, 15);
    const std::string code = packedCode(map);
    // The code has no checksum, so a wrong letter is refused where it breaks the stream: here
    // the first block becomes the reserved kind (both of its kind bits set).
    std::vector<uint8_t> packed;
    ASSERT_TRUE(bytesOfBase64Url(code, packed));
    packed[0] |= 6;
    std::string wrongLetter = base64UrlOf(packed);
    ASSERT_EQ(wrongLetter.substr(2), code.substr(2));
    std::string otherAlphabet = code;
    otherAlphabet[code.find_first_of("-_")] = '+';
    const std::string damaged = "THE LINK'S MAP IS DAMAGED OR CUT SHORT";
    const std::string badName = "THE LINK'S MAP NAME MAY HOLD ONLY LETTERS, DIGITS, - AND _";
    const std::string wrongLength = "THE LINK'S MAP IS NOT A MAP FILE OF 93440 BYTES";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#map=cave:" + code.substr(0, code.size() - 8), damaged},
        {"#map=cave:" + code.substr(0, code.size() / 2), damaged},
        {"#map=cave:" + wrongLetter, damaged},
        {"#map=cave:" + otherAlphabet, damaged},
        {"#map=cave:" + code + "=", damaged},
        {"#map=cave:" + code + "AAAA", damaged},
        {"#map=cave:", damaged},
        {"#map=cave:" + packedCode(test::MapBytes(MAP_FILE_BYTES - 1)), wrongLength},
        {"#map=cave:" + packedCode(test::MapBytes(MAP_FILE_BYTES + 1)), wrongLength},
        {"#map=cave:" + packedCode(test::MapBytes(4 * MAP_FILE_BYTES)), wrongLength},
        {"#map=cave:" + packedCode(bytesOf("x")), wrongLength},
        {"#map=../cave:" + code, badName},
        {"#map=sub/cave:" + code, badName},
        {"#map=..:" + code, badName},
        {"#map=cave.map:" + code, badName},
        {"#map=:" + code, badName},
        {"#map=" + std::string(MAP_NAME_LIMIT + 1, 'a') + ":" + code, badName},
        {"#map=" + code, badName},
        {"#map=cave:" + code + "&map=cave:" + code, "THE LINK CARRIES TWO MAPS OR TWO REPLAYS"},
        {"#replay=%%%", "THE LINK'S REPLAY IS DAMAGED OR CUT SHORT"},
        {"https://example.org/", "THIS LINK CARRIES NO MAP OR REPLAY THAT THIS GAME KNOWS"},
        {"#later=" + code, "THIS LINK CARRIES NO MAP OR REPLAY THAT THIS GAME KNOWS"},
    };
    for (const auto& [link, refusal] : cases) {
        SCOPED_TRACE(link.substr(0, 60));
        const LinkContents contents = readLink(link);
        EXPECT_EQ(contents.refusal, refusal);
        EXPECT_FALSE(contents.hasMap);
        EXPECT_TRUE(contents.mapBytes.empty());
    }
    EXPECT_EQ(readLink("#map=" + std::string(MAP_NAME_LIMIT, 'a') + ":" + code).refusal, "");
}

TEST(MapLinkTest, ALinkMadeOffTheBrowserPointsToTheSetPage) {
    headless::resetHeadless();
    unsetenv(PAGE_ADDRESS_SETTING);
    EXPECT_EQ(linkPageAddress(), GAME_PAGE_ADDRESS);
    setenv(PAGE_ADDRESS_SETTING, "http://localhost:8000/", 1);
    EXPECT_EQ(linkPageAddress(), "http://localhost:8000/");
    setenv(PAGE_ADDRESS_SETTING, "", 1);
    EXPECT_EQ(linkPageAddress(), "");
    headless::setPageAddress("https://host/game/");
    EXPECT_EQ(linkPageAddress(), "https://host/game/");
    unsetenv(PAGE_ADDRESS_SETTING);
    headless::resetHeadless();
}

}  // namespace
}  // namespace glyphcave
