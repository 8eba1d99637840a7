// pictures.h -- the one 36 x 100 glyph picture buffer, its files and its drawing
#pragma once

#include <cstdint>
#include <string>

namespace glyphcave {

inline constexpr int ART_ROWS = 36;
inline constexpr int ART_COLUMNS = 100;
inline constexpr int ART_BYTES = ART_ROWS * ART_COLUMNS;

// The three pictures: the title, and the ends of a finished and of a lost game.
inline constexpr const char* TITLE_PICTURE_PATH = "data/KM.asc";
inline constexpr const char* WON_PICTURE_PATH = "data/WON.asc";
inline constexpr const char* DIED_PICTURE_PATH = "data/DIED.asc";

// Holds the title picture, or an end picture while a game's end is shown. All 0 at start;
// written only by loadArt.
struct TitleArt {
    uint8_t glyphs[ART_ROWS][ART_COLUMNS];
};
extern TitleArt titleArt;

// Fills the buffer from a picture file read as text (CR LF as LF, byte 26 ends it, missing
// bytes 0). A file that cannot be opened, or is no regular file, leaves the buffer as it was.
void loadArt(const std::string& path);
// Draws the buffer on the work page column by column, each glyph with a line break; the last
// one scrolls the grid up a row, so picture row 2 ends on screen row 1. Rows are painted whole
// where the page and cursor come out the same.
void drawArt();

// Tests only: all 0 again.
void resetTitleArtForTest();

}  // namespace glyphcave
