// The headless backend's raw DEFLATE when the unit tests are built with Emscripten: Node's own
// zlib, called at once.
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/web/packed_length.h"

namespace glyphcave {

namespace {

// clang-format off
// Packs or unpacks `size` bytes at `input` (`pack` 1 or 0); the result stays in the module
// until taken by takeResult. Returns its length, -2 past the limit, or -1 on a failure.
EM_JS(int, runNodeZlib, (int pack, const uint8_t* input, int size, int limit), {
    const zlib = require('zlib');
    const data = HEAPU8.slice(input, input + size);
    try {
        if (pack) {
            Module.zlibResult = zlib.deflateRawSync(data, {level: 9, memLevel: 9});
        } else {
            // Node stops at the stream's end and passes over what follows; a link may not.
            const unpacked = zlib.inflateRawSync(data, {maxOutputLength: limit + 1, info: true});
            if (unpacked.engine.bytesWritten !== size) {
                return -1;
            }
            Module.zlibResult = unpacked.buffer;
        }
    } catch (error) {
        return error.code === 'ERR_BUFFER_TOO_LARGE' ? -2 : -1;
    }
    return Module.zlibResult.length;
});

EM_JS(void, takeResult, (uint8_t* output), {
    HEAPU8.set(Module.zlibResult, output);
    Module.zlibResult = null;
});
// clang-format on

Inflated runZlib(bool pack, const std::vector<uint8_t>& input, size_t limit,
                 std::vector<uint8_t>& output) {
    output.clear();
    const int length = runNodeZlib(pack ? 1 : 0, input.data(), static_cast<int>(input.size()),
                                   static_cast<int>(limit));
    const Inflated result = web::packedLengthMeans(pack, length, limit);
    if (result == Inflated::WHOLE) {
        output.resize(static_cast<size_t>(length));
        takeResult(output.data());
    }
    return result;
}

}  // namespace

bool deflateBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& packed) {
    return runZlib(true, bytes, 0, packed) == Inflated::WHOLE;
}

Inflated inflateBytes(const std::vector<uint8_t>& packed, size_t limit,
                      std::vector<uint8_t>& bytes) {
    return runZlib(false, packed, limit, bytes);
}

}  // namespace glyphcave
