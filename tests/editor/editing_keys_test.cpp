#include "editor/input/key_table.h"

#include <fstream>
#include <set>
#include <sstream>

#include "editor_fixture.h"
#include "support/screen_reader.h"

namespace glyphcave {
namespace {

struct EditingKeysTest : test::EditorTest {};

// The README's key table of the editor: the lines after its "| Key | What it does |" heading
// and separator, up to the first line that is no table row.
std::vector<std::string> readmeKeyTable() {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/README.md");
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "| Key | What it does |") {
            inTable = true;
            std::getline(in, line);  // |---|---|
        } else if (inTable && line.rfind("|", 0) == 0) {
            rows.push_back(line);
        } else if (inTable) {
            break;
        }
    }
    return rows;
}

TEST_F(EditingKeysTest, EveryKeyOfTheListIsOnTheHelpPageAndInTheReadme) {
    typeKey(KEY_F1);
    ASSERT_EQ(editorState.mode, EditorMode::HELP);
    const std::string page = test::pageText(screen());
    std::vector<std::string> expectedTable;
    for (const EditingKey& row : editingKeys()) {
        // A key's line starts at column 3 and is not cut off at the bottom of the screen.
        EXPECT_NE(page.find("\n  " + std::string(row.keys) + " "), std::string::npos) << row.keys;
        if (row.what != nullptr) {
            EXPECT_NE(page.find(row.what), std::string::npos) << row.keys;
            expectedTable.push_back("| " + std::string(row.keys) + " | " + row.what + " |");
        }
    }
    std::ostringstream wanted;
    for (const std::string& line : expectedTable) {
        wanted << line << "\n";
    }
    EXPECT_EQ(readmeKeyTable(), expectedTable)
        << "the README's \"Making maps\" table should read:\n"
        << wanted.str();
}

TEST(EditingKeysListTest, EachKeyHasOneRowAndEachRowItsHelpLine) {
    std::set<int> codes;
    const char* lineKeys = nullptr;
    for (const EditingKey& row : editingKeys()) {
        EXPECT_EQ(row.code == NO_KEY, row.action == nullptr) << row.keys;
        if (row.code != NO_KEY) {
            EXPECT_TRUE(codes.insert(row.code).second) << "two rows for one key: " << row.keys;
        }
        // A row without its own help line shares the line of the row before it.
        if (row.what == nullptr) {
            ASSERT_NE(lineKeys, nullptr) << row.keys;
            EXPECT_STREQ(row.keys, lineKeys);
        }
        lineKeys = row.keys;
    }
}

}  // namespace
}  // namespace glyphcave
