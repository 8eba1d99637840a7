// board_limits.h -- what a public board refuses: too many requests from one address, names the
// game's name entry cannot give
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace glyphcave {

// Requests counted per address in the current minute. One per server, shared by its request
// threads; the counts start again at each new minute, so it holds at most a minute's addresses.
struct RequestCounter {
    std::mutex lock;
    int64_t minute = -1;
    std::unordered_map<std::string, int> counts;
};

// Counts one request from `address` at `nowSeconds`; false when it is over `perMinute` in this
// minute (and then it is not served). A `perMinute` of 0 counts nothing and allows all.
bool countRequest(RequestCounter& counter, const std::string& address, int64_t nowSeconds,
                  int perMinute);

// Whether the game's name entry can give `name`: at most the name field's 4096 bytes, each a
// printable glyph (32..255) other than the double quote, which the game keeps as an apostrophe,
// and no leading blank, which the entry drops.
bool isGameName(const std::string& name);

}  // namespace glyphcave
