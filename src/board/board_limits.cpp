// What a public board refuses.
#include "board/board_limits.h"

#include "records/field_reader.h"

namespace glyphcave {

bool countRequest(RequestCounter& counter, const std::string& address, int64_t nowSeconds,
                  int perMinute) {
    if (perMinute <= 0) {
        return true;
    }
    std::lock_guard<std::mutex> held(counter.lock);
    const int64_t minute = nowSeconds / 60;
    if (minute != counter.minute) {
        counter.minute = minute;
        counter.counts.clear();
    }
    int& count = counter.counts[address];
    if (count >= perMinute) {
        return false;
    }
    ++count;
    return true;
}

bool isGameName(const std::string& name) {
    if (name.size() > TEXT_FIELD_LIMIT || (!name.empty() && name[0] == ' ')) {
        return false;
    }
    for (unsigned char byte : name) {
        if (byte < 32 || byte == '"') {
            return false;
        }
    }
    return true;
}

}  // namespace glyphcave
