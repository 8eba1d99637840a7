// A map file in memory, read and written through the game's own map reader and atomic write.
#include "maps/map_image.h"

#include <algorithm>

#include "levels/map_folder.h"
#include "shell/file_access.h"

namespace glyphcave::tools {

namespace {

size_t tileOffset(int row, int col, int level) {
    return static_cast<size_t>(mapTileOffset(row, col, level));
}

}  // namespace

MapImage blankMapImage() {
    return MapImage{std::vector<uint8_t>(MAP_FILE_BYTES, 0), MAP_FILE_BYTES};
}

MapImage mapImageFromBytes(const std::vector<uint8_t>& fileBytes) {
    MapImage image = blankMapImage();
    std::copy_n(fileBytes.begin(), std::min<size_t>(fileBytes.size(), MAP_FILE_BYTES),
                image.bytes.begin());
    image.fileLength = fileBytes.size();
    return image;
}

bool readMapImage(const std::string& path, MapImage& image, std::string& error) {
    const MapFileRead map = readMapFile(path, false);
    if (!map.read) {
        error = map.reason;
        return false;
    }
    image = mapImageFromBytes(map.bytes);
    image.fileLength = map.length;
    return true;
}

bool writeMapImage(const std::string& path, const MapImage& image, std::string& error) {
    const WriteResult written =
        writeFileAtomically(path, std::string(image.bytes.begin(), image.bytes.end()));
    if (!written) {
        error = written.reason;
    }
    return written.written;
}

uint8_t tileIn(const MapImage& image, int row, int col, int level) {
    return onGrid(row, col, level) ? image.bytes[tileOffset(row, col, level)] : 0;
}

void setTileIn(MapImage& image, int row, int col, int level, uint8_t glyph) {
    if (onGrid(row, col, level)) {
        image.bytes[tileOffset(row, col, level)] = glyph;
    }
}

int startRowOf(const MapImage& image, int level) {
    return level >= 0 && level < LEVEL_COUNT ? image.bytes[PLAYER_ROWS_OFFSET + level] : 0;
}

int startColOf(const MapImage& image, int level) {
    return level >= 0 && level < LEVEL_COUNT ? image.bytes[PLAYER_COLS_OFFSET + level] : 0;
}

void setStartOf(MapImage& image, int level, uint8_t row, uint8_t col) {
    if (level >= 0 && level < LEVEL_COUNT) {
        image.bytes[PLAYER_ROWS_OFFSET + level] = row;
        image.bytes[PLAYER_COLS_OFFSET + level] = col;
    }
}

}  // namespace glyphcave::tools
