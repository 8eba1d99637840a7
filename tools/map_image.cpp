// POSIX reads with a non-blocking open, so that a pipe or device named as a map is refused at
// once instead of waited for.
#include "map_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/file_access.h"

namespace glyphcave::tools {

namespace {

// Does no range check of its own: tileIn and setTileIn test onGrid before they use the offset as
// an index.
size_t tileOffset(int row, int col, int level) {
    return static_cast<size_t>(mapTileOffset(row, col, level));
}

}  // namespace

MapImage blankMapImage() {
    return MapImage{std::vector<uint8_t>(MAP_FILE_BYTES, 0), MAP_FILE_BYTES};
}

MapImage mapImageFromBytes(const std::vector<uint8_t>& fileBytes) {
    MapImage image = blankMapImage();
    // The smaller length bounds the copy: a short file keeps the blank image's zeros in its tail,
    // and a long one cannot write past the image's end.
    std::copy_n(fileBytes.begin(), std::min<size_t>(fileBytes.size(), MAP_FILE_BYTES),
                image.bytes.begin());
    image.fileLength = fileBytes.size();
    return image;
}

bool readMapImage(const std::string& path, MapImage& image, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "not a regular file";
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    image = blankMapImage();
    size_t got = 0;
    while (got < image.bytes.size()) {
        ssize_t n = read(fd, image.bytes.data() + got, image.bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    // The length on disk, not what was read: a longer file is only read up to the map's end.
    image.fileLength = std::max<uint64_t>(static_cast<uint64_t>(info.st_size), got);
    return true;
}

bool writeMapImage(const std::string& path, const MapImage& image, std::string& error) {
    if (!writeFileAtomically(path, std::string(image.bytes.begin(), image.bytes.end()))) {
        error = std::strerror(errno);
        return false;
    }
    return true;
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
    // The level is tested before it is added to the offset, since another level would index a byte
    // that is not its start. The result is a raw byte, 0 to 255, and so may lie off the grid.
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
