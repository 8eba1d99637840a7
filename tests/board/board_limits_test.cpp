// The board's command line, its names, its JSON and its count of requests.
#include <gtest/gtest.h>

#include "board/board_json.h"
#include "board/board_limits.h"
#include "board/board_options.h"

namespace glyphcave {
namespace {

TEST(BoardOptions, TakesEachOptionAndRefusesWhatIsOutOfRange) {
    BoardOptionsParse plain = parseBoardOptions({});
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.options.host, "127.0.0.1");
    EXPECT_EQ(plain.options.port, 8100);
    EXPECT_EQ(plain.options.dataFolder, "board-data");
    EXPECT_TRUE(plain.options.databaseUrl.empty());

    BoardOptionsParse all = parseBoardOptions(
        {"--port", "0", "--data", "d", "--database", "postgresql://u@h/db", "--origin", "*",
         "--origin", "http://a", "--rate", "0", "--replay-cpu-ms", "50", "--body-limit", "2048"});
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.options.port, 0);
    EXPECT_EQ(all.options.databaseUrl, "postgresql://u@h/db");
    EXPECT_EQ(all.options.origins, (std::vector<std::string>{"*", "http://a"}));
    EXPECT_EQ(all.options.ratePerMinute, 0);
    EXPECT_EQ(all.options.replayCpuMs, 50);
    EXPECT_EQ(all.options.bodyLimit, 2048u);

    const std::vector<std::vector<std::string>> wrong = {
        {"--port"},
        {"--port", "65536"},
        {"--port", "80x"},
        {"--port", "-1"},
        {"--database", "sqlite:x"},
        {"--rate", "-3"},
        {"--threads", "0"},
        {"--replay-cpu-ms", "1"},
        {"--body-limit", "99999999999"},
        {"--colour", "red"},
        {"stray"},
    };
    for (const auto& arguments : wrong) {
        BoardOptionsParse parse = parseBoardOptions(arguments);
        EXPECT_FALSE(parse.ok) << arguments[0];
        EXPECT_FALSE(parse.error.empty()) << arguments[0];
    }
    EXPECT_TRUE(parseBoardOptions({"--help"}).helpAsked);
}

TEST(BoardNames, OnlyWhatTheNameEntryGives) {
    struct Case {
        std::string name;
        bool allowed;
    };
    const Case cases[] = {
        {"ANN", true},
        {"", true},
        {"Joe  ", true},
        {"Smith, John", true},
        {"x'); DROP TABLE runs; --", true},
        {std::string("\x80\xe1\xff", 3), true},
        {std::string(4096, 'a'), true},
        {std::string(4097, 'a'), false},
        {" leading blank", false},
        {"quote\"inside", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul\0byte", 8), false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(isGameName(test.name), test.allowed) << test.name.substr(0, 40);
    }
}

TEST(BoardJson, GlyphsBecomeTheirCharactersAndQuotesAreEscaped) {
    EXPECT_EQ(jsonString("ANN"), "\"ANN\"");
    EXPECT_EQ(jsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(jsonString(std::string("\x01\x82\xdb", 3)), "\"\u263a\u00e9\u2588\"");
    EXPECT_EQ(jsonString(std::string("\0", 1)), "\"\\u0000\"");
    EXPECT_EQ(entryFields({"BOB", 91, -5, true}),
              "\"name\": \"BOB\", \"level\": 91, \"score\": -5, \"finished\": true");
    EXPECT_EQ(errorJson("no"), "{\"error\": \"no\"}");
}

TEST(BoardRate, EachAddressHasItsOwnCountAndANewMinuteStartsAgain) {
    RequestCounter counter;
    EXPECT_TRUE(countRequest(counter, "a", 120, 2));
    EXPECT_TRUE(countRequest(counter, "a", 121, 2));
    EXPECT_FALSE(countRequest(counter, "a", 179, 2));
    EXPECT_TRUE(countRequest(counter, "b", 179, 2));
    EXPECT_TRUE(countRequest(counter, "a", 180, 2));
    for (int request = 0; request < 1000; ++request) {
        EXPECT_TRUE(countRequest(counter, "a", 181, 0));
    }
}

}  // namespace
}  // namespace glyphcave
