// SHA-256 as the game's replays compute it.
#include "board/board_hash.h"

#include "records/sha256.h"

namespace glyphcave {

std::string sha256Hex(std::string_view bytes) {
    return sha256Hex(sha256(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool isSha256Hex(std::string_view text) {
    if (text.size() != 64) {
        return false;
    }
    for (char digit : text) {
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace glyphcave
