// SHA-256 through OpenSSL, which the HTTP library brings along.
#include "board/board_hash.h"

#include <openssl/evp.h>

namespace glyphcave {

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char HEX[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int at = 0; at < size; ++at) {
        hex += HEX[digest[at] >> 4];
        hex += HEX[digest[at] & 15];
    }
    return hex;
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
