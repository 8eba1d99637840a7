#include "editor/files/map_sharing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "levels/map_link.h"

namespace glyphcave {
namespace {

struct MapSharingTest : test::EditorTest {
    void SetUp() override {
        EditorTest::SetUp();
        setenv(PAGE_ADDRESS_SETTING, "http://localhost:8000/", 1);
    }
    void TearDown() override {
        unsetenv(PAGE_ADDRESS_SETTING);
        EditorTest::TearDown();
    }
};

TEST_F(MapSharingTest, UPutsTheLinkOfTheSavedMapOnTheClipboard) {
    typeText("p ");  // a start and a floor cell: changes not yet saved
    ASSERT_TRUE(editorState.unsaved);
    typeByte('u');
    EXPECT_FALSE(editorState.unsaved);
    const std::string file = test::readFile("maps/test.map");
    ASSERT_EQ(file.size(), static_cast<size_t>(MAP_FILE_BYTES));

    const std::string& link = headless::clipboardText();
    ASSERT_TRUE(link.starts_with("http://localhost:8000/#map=test:")) << link.substr(0, 80);
    const LinkContents contents = readLink(link);
    EXPECT_EQ(contents.refusal, "");
    EXPECT_EQ(contents.mapName, "test");
    EXPECT_EQ(std::string(contents.mapBytes.begin(), contents.mapBytes.end()), file);
    EXPECT_EQ(editorState.message,
              "Link on the clipboard (" + std::to_string(link.size()) + " characters): " + link);

    // In the browser the link starts with the game's page.
    headless::setPageAddress("https://example.org/cave/");
    typeByte('U');
    EXPECT_TRUE(headless::clipboardText().starts_with("https://example.org/cave/#map=test:"));
}

TEST_F(MapSharingTest, ALinkNamesTheMapAsLoadMapDoes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"maps/cave_2-b.map", "cave_2-b"},
        {"data/default.map", "default"},
        {"maps/two words.map", ""},
        {"maps/sub/x.map", ""},
        {"maps/.map", ""},
        {"elsewhere/x.map", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(linkNameOf(path), name) << path;
    }
}

}  // namespace
}  // namespace glyphcave
