// fuzz_input.h -- a fuzz input read front to back as a script; the fuzz targets and the soak
// test read theirs alike
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphcave::fuzz {

// The fuzz input, read front to back by the take operations; past its end they give zeros.
struct FuzzInput {
    const uint8_t* data;
    size_t size;
    size_t at;
};

inline FuzzInput fuzzInput(const uint8_t* data, size_t size) {
    return {data, size, 0};
}
inline bool inputLeft(const FuzzInput& input) {
    return input.at < input.size;
}
inline uint8_t takeByte(FuzzInput& input) {
    return inputLeft(input) ? input.data[input.at++] : 0;
}
// A value 0..limit-1 from one byte (limit 1..256).
inline int takeBelow(FuzzInput& input, int limit) {
    return takeByte(input) % limit;
}
// Up to `count` bytes, fewer when the input ends first.
inline std::string takeBytes(FuzzInput& input, size_t count) {
    size_t n = std::min(count, input.size - input.at);
    std::string bytes(reinterpret_cast<const char*>(input.data + input.at), n);
    input.at += n;
    return bytes;
}

}  // namespace glyphcave::fuzz
