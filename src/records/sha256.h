// sha256.h -- the SHA-256 digest, by which a replay names the map it was played on
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphcave {

using Sha256 = std::array<uint8_t, 32>;

// The digest of `size` bytes at `bytes` (FIPS 180-4).
Sha256 sha256(const uint8_t* bytes, size_t size);
// The digest as 64 lower-case hex digits.
std::string sha256Hex(const Sha256& digest);

}  // namespace glyphcave
