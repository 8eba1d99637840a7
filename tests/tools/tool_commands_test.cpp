#include "commands/tool_commands.h"

#include <filesystem>
#include <sstream>

#include "cave/cave_generator.h"
#include "levels/level_store.h"
#include "map_fixtures.h"
#include "pictures/picture_maker.h"

namespace glyphcave::tools {
namespace {

// GoogleTest builds a new fixture for each test, so the streams start empty there, but within one
// test they keep the text of earlier calls.
struct ToolCommandsTest : test::ScratchFolder {
    std::ostringstream out, err;
};

TEST_F(ToolCommandsTest, MapCheckExitsByWhatItFinds) {
    EXPECT_EQ(runMapCheck({}, out, err), TOOL_FAILED);
    EXPECT_NE(err.str().find("usage: map_check"), std::string::npos);
    EXPECT_EQ(runMapCheck({path("missing.map")}, out, err), TOOL_FAILED);
    EXPECT_EQ(runMapCheck({folder.string()}, out, err), TOOL_FAILED);
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos);

    // Drops the earlier output, so that the searches below see only the next run.
    out.str("");
    // An empty file is still checked: it earns a warning and a count of unplayable levels, and
    // exits with a different constant from a file that cannot be read.
    EXPECT_EQ(runMapCheck({write("empty.map", "")}, out, err), TOOL_FOUND_UNPLAYABLE);
    EXPECT_NE(out.str().find("warning: the file is empty"), std::string::npos);
    EXPECT_NE(out.str().find("90 unplayable"), std::string::npos);

    out.str("");
    const std::string cave = std::string(PROJECT_SOURCE_DIR) + "/data/default.map";
    EXPECT_EQ(runMapCheck({"--show", "3", cave}, out, err), TOOL_OK);
    EXPECT_NE(out.str().find("summary: 90 of 90 levels playable"), std::string::npos);
    // The newlines on both sides make this match a whole line, not part of a longer one.
    EXPECT_NE(out.str().find("\na game plays all 90 levels\n"), std::string::npos);
    EXPECT_NE(out.str().find("level 3 of " + cave + ":\n"), std::string::npos);
    EXPECT_NE(out.str().find("☺"), std::string::npos);
}

// Options go before, between or after the files; an unknown or incomplete one is an error with
// the usage, and nothing is reported.
TEST_F(ToolCommandsTest, MapCheckTakesItsOptionsAnywhere) {
    const std::string cave = std::string(PROJECT_SOURCE_DIR) + "/data/default.map";
    for (const std::vector<std::string>& placed :
         {std::vector<std::string>{"--show", "1", cave}, {cave, "--show", "1"}}) {
        out.str("");
        EXPECT_EQ(runMapCheck(placed, out, err), TOOL_OK) << placed[0];
        EXPECT_NE(out.str().find("level 1 of " + cave + ":\n"), std::string::npos) << placed[0];
    }
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--bogus", cave},
                                                  {cave, "--bogus"},
                                                  {cave, "--show"},
                                                  {"--show", "91", cave},
                                                  {"--show", "x", cave}}) {
        out.str("");
        err.str("");
        EXPECT_EQ(runMapCheck(wrong, out, err), TOOL_FAILED) << wrong[0] << " " << wrong[1];
        EXPECT_NE(err.str().find("usage: map_check"), std::string::npos) << wrong[1];
        EXPECT_EQ(out.str(), "") << wrong[1];
    }
}

TEST_F(ToolCommandsTest, MakeCaveWritesTheCaveOfItsSeed) {
    const std::string cave = path("seven.map");
    EXPECT_EQ(runMakeCave({"--kind", "tutorial", "--seed", "7", cave}, out, err), TOOL_OK)
        << err.str();
    const std::string bytes = read(cave);
    const MapImage expected = generateCave(CaveKind::TUTORIAL, 7);
    EXPECT_EQ(bytes, std::string(expected.bytes.begin(), expected.bytes.end()));
    EXPECT_NE(out.str().find("every level playable"), std::string::npos);

    // Only the first list names its type; the element type is deduced from it and the other braces
    // convert to it.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--kind", "huge"},
                                                  {"--seed", "x1"},
                                                  {"--all", cave},
                                                  {"a.map", "b.map"},
                                                  {"--seed"}}) {
        EXPECT_EQ(runMakeCave(wrong, out, err), TOOL_FAILED) << wrong[0];
    }
    // The folder "no" is not created first, so the output cannot be opened there.
    EXPECT_EQ(runMakeCave({path("no/folder.map")}, out, err), TOOL_FAILED);
}

TEST_F(ToolCommandsTest, MakePictureRefusesAFaultySourceAndWritesNothing) {
    const std::string picture = path("pic.asc");
    EXPECT_EQ(runMakePicture({write("bad.txt", "ok\nno\ttabs"), picture}, out, err), TOOL_FAILED);
    EXPECT_NE(err.str().find("bad.txt: line 2, column 3: control character U+0009"),
              std::string::npos)
        << err.str();
    // Has to come before the good run below, which creates a file at this same path.
    EXPECT_FALSE(std::filesystem::exists(picture));

    EXPECT_EQ(runMakePicture({write("good.txt", "☺ hello"), picture}, out, err), TOOL_OK);
    const std::vector<uint8_t> made = makePicture("☺ hello").bytes;
    EXPECT_EQ(read(picture), std::string(made.begin(), made.end()));
    EXPECT_EQ(runMakePicture({path("missing.txt"), picture}, out, err), TOOL_FAILED);
    EXPECT_EQ(runMakePicture({"--all", picture}, out, err), TOOL_FAILED);
}

// The bench's map: all zero but the start of level 1, whatever the store held before.
TEST_F(ToolCommandsTest, MakeBenchMapWritesLevelOneWithoutFloor) {
    loadMapBytes(reinterpret_cast<const uint8_t*>(std::string(MAP_FILE_BYTES, 'x').data()),
                 MAP_FILE_BYTES);
    const std::string map = path("bench.map");
    EXPECT_EQ(runMakeBenchMap({map}, out, err), TOOL_OK) << err.str();
    std::string expected(MAP_FILE_BYTES, '\0');
    expected[PLAYER_COLS_OFFSET + 1] = 1;
    expected[PLAYER_ROWS_OFFSET + 1] = 1;
    EXPECT_TRUE(read(map) == expected);

    EXPECT_EQ(runMakeBenchMap({}, out, err), TOOL_FAILED);
    EXPECT_NE(err.str().find("usage: make_bench_map FILE"), std::string::npos);
    EXPECT_EQ(runMakeBenchMap({path("no/folder.map")}, out, err), TOOL_FAILED);
    EXPECT_NE(err.str().find("make_bench_map: cannot write"), std::string::npos);
}

}  // namespace
}  // namespace glyphcave::tools
