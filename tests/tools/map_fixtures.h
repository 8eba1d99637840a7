// map_fixtures.h -- small hand-drawn levels and scratch files for the tools' tests
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "maps/map_image.h"
#include "shell/glyph_tables.h"
#include "support/level_picture.h"
#include "support/work_folder.h"

namespace glyphcave::tools::test {

// Draws a level picture (the legend of level_picture.h) onto a level of the image; '@' also
// moves the level's start there.
inline void drawRows(MapImage& image, int level, int top, int left,
                     std::initializer_list<std::string_view> rows) {
    glyphcave::test::forEachMark(top, left, rows, [&image, level](int row, int col, char32_t mark) {
        setTileIn(image, row, col, level, glyphcave::test::glyphOfMark(mark));
        if (mark == U'@') {
            setStartOf(image, level, static_cast<uint8_t>(row), static_cast<uint8_t>(col));
        }
    });
}

// Floor over a rectangle of rows and columns, both ends included.
inline void fillFloor(MapImage& image, int level, int fromRow, int fromCol, int toRow, int toCol) {
    for (int row = fromRow; row <= toRow; ++row) {
        for (int col = fromCol; col <= toCol; ++col) {
            setTileIn(image, row, col, level, FLOOR_GLYPH);
        }
    }
}

// A scratch folder of its own for each test, removed afterwards; the working directory stays.
struct ScratchFolder : ::testing::Test {
    glyphcave::test::WorkFolder work;
    std::filesystem::path folder;
    void SetUp() override {
        work.make();
        folder = work.folder;
    }
    void TearDown() override { work.leave(); }
    std::string path(const std::string& name) const { return work.path(name); }
    std::string write(const std::string& name, const std::string& bytes) const {
        glyphcave::test::writeFile(path(name), bytes);
        return path(name);
    }
    static std::string read(const std::string& path) { return glyphcave::test::readFile(path); }
};

}  // namespace glyphcave::tools::test
