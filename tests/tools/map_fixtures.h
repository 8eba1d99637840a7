// map_fixtures.h -- small hand-drawn levels and scratch files for the tools' tests
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "map_image.h"
#include "shell/glyph_tables.h"

namespace glyphcave::tools::test {

// Draws text rows onto a level from row `top`, column `left`: '.' floor, '^' exit, '#' a wall
// glyph, ' ' blank, '@' the start on floor, 'W' the start on a wall glyph.
inline void drawLevel(MapImage& image, int level, int top, int left,
                      std::initializer_list<std::string_view> rows) {
    int row = top;
    for (std::string_view text : rows) {
        for (size_t i = 0; i < text.size(); ++i) {
            const int col = left + static_cast<int>(i);
            const char mark = text[i];
            const uint8_t glyph = mark == '.' || mark == '@' ? FLOOR_GLYPH
                                  : mark == '^'              ? EXIT_GLYPH
                                  : mark == ' '              ? BLANK_GLYPH
                                                             : WALL_HORIZONTAL;
            setTileIn(image, row, col, level, glyph);
            if (mark == '@' || mark == 'W') {
                setStartOf(image, level, static_cast<uint8_t>(row), static_cast<uint8_t>(col));
            }
        }
        ++row;
    }
}

// Floor over a rectangle of rows and columns, both ends included.
inline void fillFloor(MapImage& image, int level, int fromRow, int fromCol, int toRow, int toCol) {
    for (int row = fromRow; row <= toRow; ++row) {
        for (int col = fromCol; col <= toCol; ++col) {
            setTileIn(image, row, col, level, FLOOR_GLYPH);
        }
    }
}

// A scratch folder of its own for each test, removed afterwards.
struct ScratchFolder : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("glyphcave_tools_" + std::to_string(getpid()) + "_" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

}  // namespace glyphcave::tools::test
