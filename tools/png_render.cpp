#include "png_render.h"

#include <array>

namespace glyphcave::tools {

namespace {

constexpr int CELL_PIXELS_WIDE = CANVAS_WIDTH / CANVAS_COLUMNS;
constexpr int CELL_PIXELS_HIGH = 16;

std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

void putBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    static const std::array<uint32_t, 256> table = crcTable();
    putBig32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = typeAt; i < out.size(); ++i) {
        crc = table[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    }
    putBig32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

void drawGlyph(Canvas& canvas, const Font& font, int row, int col, uint8_t glyph,
               uint32_t foreground, uint32_t background) {
    if (row < 1 || row > CANVAS_ROWS || col < 1 || col > CANVAS_COLUMNS) {
        return;
    }
    for (int y = 0; y < CELL_PIXELS_HIGH; ++y) {
        const int top = (row - 1) * CELL_PIXELS_HIGH + y;
        if (top >= CANVAS_HEIGHT) {
            break;
        }
        for (int x = 0; x < CELL_PIXELS_WIDE; ++x) {
            const bool lit = font[glyph][y] & (0x80 >> x);
            canvas.pixels[static_cast<size_t>(top * CANVAS_WIDTH + (col - 1) * CELL_PIXELS_WIDE +
                                              x)] = lit ? foreground : background;
        }
    }
}

void drawText(Canvas& canvas, const Font& font, int row, int col, std::string_view text,
              uint32_t foreground, uint32_t background) {
    for (char byte : text) {
        drawGlyph(canvas, font, row, col++, static_cast<uint8_t>(byte), foreground, background);
    }
}

std::vector<uint8_t> encodePng(const Canvas& canvas) {
    return encodePng(CANVAS_WIDTH, CANVAS_HEIGHT, canvas.pixels);
}

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height * (1 + 3 * width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y * width + x)];
            raw.push_back(static_cast<uint8_t>(pixel >> 16));
            raw.push_back(static_cast<uint8_t>(pixel >> 8));
            raw.push_back(static_cast<uint8_t>(pixel));
        }
    }
    // A zlib stream of stored deflate blocks, at most 65535 bytes each.
    std::vector<uint8_t> zlib{0x78, 0x01};
    for (size_t at = 0; at < raw.size();) {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        zlib.push_back(at + length == raw.size() ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(length));
        zlib.push_back(static_cast<uint8_t>(length >> 8));
        zlib.push_back(static_cast<uint8_t>(~length));
        zlib.push_back(static_cast<uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(zlib, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace glyphcave::tools
