// packed_length.h -- how the browser's and Node's DEFLATE scripts answer: by the length packed
// or unpacked, or a negative one for a failure
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace glyphcave::web {

// What the scripts answer for a stream that holds more than the limit.
inline constexpr int TOO_LONG_LENGTH = -2;

// What an answer `length` means: WHOLE when `length` bytes wait to be taken, TOO_LONG for a
// stream past `limit` (unpacking only), BROKEN for any other failure.
inline Inflated packedLengthMeans(bool pack, int length, size_t limit) {
    if (length == TOO_LONG_LENGTH ||
        (!pack && length >= 0 && static_cast<size_t>(length) > limit)) {
        return Inflated::TOO_LONG;
    }
    return length < 0 ? Inflated::BROKEN : Inflated::WHOLE;
}

}  // namespace glyphcave::web
