// Raw DEFLATE on the desktop and in the native tests: zlib.
#include <zlib.h>

#include "platform/platform.h"

namespace glyphcave {

namespace {

constexpr int RAW_WINDOW_BITS = -15;  // negative: no zlib header or checksum
constexpr int MEMORY_LEVEL = 9;
constexpr size_t INFLATE_CHUNK = 16384;

}  // namespace

bool deflateBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& packed) {
    packed.clear();
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, RAW_WINDOW_BITS, MEMORY_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    packed.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        packed.clear();
        return false;
    }
    return true;
}

Inflated inflateBytes(const std::vector<uint8_t>& packed, size_t limit,
                      std::vector<uint8_t>& bytes) {
    bytes.clear();
    z_stream stream{};
    if (inflateInit2(&stream, RAW_WINDOW_BITS) != Z_OK) {
        return Inflated::BROKEN;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    // One chunk at a time, so a small stream that unpacks to gigabytes stops past the limit.
    while (status == Z_OK && bytes.size() <= limit) {
        const size_t had = bytes.size();
        bytes.resize(had + INFLATE_CHUNK);
        stream.next_out = bytes.data() + had;
        stream.avail_out = static_cast<uInt>(INFLATE_CHUNK);
        status = inflate(&stream, Z_NO_FLUSH);
        bytes.resize(had + INFLATE_CHUNK - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // cut short: no more input to go on with
        }
    }
    inflateEnd(&stream);
    Inflated result = Inflated::WHOLE;
    if (bytes.size() > limit) {
        result = Inflated::TOO_LONG;
    } else if (status != Z_STREAM_END || stream.avail_in != 0) {
        result = Inflated::BROKEN;
    }
    if (result != Inflated::WHOLE) {
        bytes.clear();
    }
    return result;
}

}  // namespace glyphcave
