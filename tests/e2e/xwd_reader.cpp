// The XWD file layout: a header of 25 big-endian 32-bit fields, the window name, the colour
// map, then the image rows in the server's byte order.
#include "e2e/xwd_reader.h"

#include <bit>

namespace glyphcave::e2e {

namespace {

// Each value is the index of a 32-bit word, not a byte offset: XWD_BYTES_PER_LINE is word 12 and
// so starts at byte 48. XWD_HEADER_FIELDS is the number of words and sizes the array in decodeXwd.
enum HeaderField {
    XWD_HEADER_SIZE = 0,
    XWD_FILE_VERSION = 1,
    XWD_PIXMAP_FORMAT = 2,
    XWD_PIXMAP_WIDTH = 4,
    XWD_PIXMAP_HEIGHT = 5,
    XWD_BYTE_ORDER = 7,
    XWD_BITS_PER_PIXEL = 11,
    XWD_BYTES_PER_LINE = 12,
    XWD_VISUAL_CLASS = 13,
    XWD_RED_MASK = 14,
    XWD_GREEN_MASK = 15,
    XWD_BLUE_MASK = 16,
    XWD_COLORMAP_ENTRIES = 19,  // ncolors: the entries actually written
    XWD_HEADER_FIELDS = 25,
};

constexpr uint32_t XWD_VERSION = 7;
constexpr uint32_t Z_PIXMAP = 2;
constexpr uint32_t TRUE_COLOR = 4;
constexpr uint32_t DIRECT_COLOR = 5;
constexpr size_t COLOR_ENTRY_BYTES = 12;

// The caller must make sure that four bytes exist from `at` on; nothing is checked here.
uint32_t bigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed,
        // which would set all the higher bits of the value.
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// The 8-bit value of the channel under `mask`.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    // For a zero mask countr_zero gives 32, and shifting a 32-bit value by that much is undefined.
    if (mask == 0) {
        return 0;
    }
    int shift = std::countr_zero(mask);
    uint32_t value = (pixel & mask) >> shift;
    int bits = std::popcount(mask >> shift);
    // A wide channel keeps its top 8 bits. A narrower one is scaled so that its largest value
    // becomes 255: with 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
}

}  // namespace

bool decodeXwd(const std::string& bytes, XwdImage& image, std::string& error) {
    if (bytes.size() < XWD_HEADER_FIELDS * 4) {
        error = "shorter than an XWD header";
        return false;
    }
    uint32_t field[XWD_HEADER_FIELDS];
    for (int i = 0; i < XWD_HEADER_FIELDS; ++i) {
        field[i] = bigEndian32(bytes, static_cast<size_t>(i) * 4);
    }
    if (field[XWD_FILE_VERSION] != XWD_VERSION || field[XWD_PIXMAP_FORMAT] != Z_PIXMAP) {
        error = "not a version 7 ZPixmap dump";
        return false;
    }
    if (field[XWD_VISUAL_CLASS] != TRUE_COLOR && field[XWD_VISUAL_CLASS] != DIRECT_COLOR) {
        error = "not a true-colour screen";
        return false;
    }
    uint32_t bitsPerPixel = field[XWD_BITS_PER_PIXEL];
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        error = "unsupported bits per pixel: " + std::to_string(bitsPerPixel);
        return false;
    }
    // Held in 64 bits so that the products and sums of header values below cannot wrap round and
    // slip past the size checks.
    uint64_t width = field[XWD_PIXMAP_WIDTH];
    uint64_t height = field[XWD_PIXMAP_HEIGHT];
    uint64_t stride = field[XWD_BYTES_PER_LINE];
    uint64_t bytesPerPixel = bitsPerPixel / 8;
    // The stride may exceed the width in bytes, since rows can be padded. The upper bounds also
    // keep the later casts to int in range.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        stride < width * bytesPerPixel) {
        error = "bad image size";
        return false;
    }
    // The header size counts the window name too, so a size of 108 with 256 colour entries puts
    // the first row at 108 + 3072 = 3180.
    uint64_t start = uint64_t{field[XWD_HEADER_SIZE]} +
                     uint64_t{field[XWD_COLORMAP_ENTRIES]} * COLOR_ENTRY_BYTES;
    // This covers each read in the loops below, and as `image` is not touched before it, a refused
    // dump leaves the caller's image as it was.
    if (start + stride * height > bytes.size()) {
        error = "image data cut short";
        return false;
    }
    bool mostSignificantFirst = field[XWD_BYTE_ORDER] != 0;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(width * height, 0);
    for (uint64_t y = 0; y < height; ++y) {
        for (uint64_t x = 0; x < width; ++x) {
            size_t at = static_cast<size_t>(start + y * stride + x * bytesPerPixel);
            uint32_t pixel = 0;
            for (uint64_t i = 0; i < bytesPerPixel; ++i) {
                uint32_t byte = static_cast<uint8_t>(bytes[at + i]);
                if (mostSignificantFirst) {
                    pixel = pixel << 8 | byte;
                } else {
                    // The bytes 11 22 33 (hex) become 0x332211 here and 0x112233 in the branch
                    // above.
                    pixel |= byte << (8 * i);
                }
            }
            image.pixels[y * width + x] = channel(pixel, field[XWD_RED_MASK]) << 16 |
                                          channel(pixel, field[XWD_GREEN_MASK]) << 8 |
                                          channel(pixel, field[XWD_BLUE_MASK]);
        }
    }
    return true;
}

}  // namespace glyphcave::e2e
