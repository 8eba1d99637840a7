// Links that carry a map or a replay: base64url over raw DEFLATE.
#include "levels/map_link.h"

#include <array>
#include <cstdlib>

#include "levels/level_store.h"
#include "levels/map_folder.h"

namespace glyphcave {

namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int NOT_IN_ALPHABET = -1;

constexpr std::array<int, 256> alphabetValues() {
    std::array<int, 256> values{};
    values.fill(NOT_IN_ALPHABET);
    for (size_t i = 0; i < ALPHABET.size(); ++i) {
        values[static_cast<uint8_t>(ALPHABET[i])] = static_cast<int>(i);
    }
    return values;
}
constexpr std::array<int, 256> ALPHABET_VALUES = alphabetValues();

constexpr const char* NOTHING_TO_OPEN_TEXT =
    "THIS LINK CARRIES NO MAP OR REPLAY THAT THIS GAME KNOWS";
constexpr const char* BAD_NAME_TEXT = "THE LINK'S MAP NAME MAY HOLD ONLY LETTERS, DIGITS, - AND _";
constexpr const char* BAD_MAP_CODE_TEXT = "THE LINK'S MAP IS DAMAGED OR CUT SHORT";
constexpr const char* WRONG_MAP_LENGTH_TEXT = "THE LINK'S MAP IS NOT A MAP FILE OF 93440 BYTES";
constexpr const char* BAD_REPLAY_CODE_TEXT = "THE LINK'S REPLAY IS DAMAGED OR CUT SHORT";
constexpr const char* LONG_REPLAY_TEXT = "THE LINK'S REPLAY IS LONGER THAN ANY REPLAY";
constexpr const char* TWICE_TEXT = "THE LINK CARRIES TWO MAPS OR TWO REPLAYS";

LinkContents refused(const char* why) {
    LinkContents contents{};
    contents.refusal = why;
    return contents;
}

}  // namespace

std::string base64UrlOf(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t bits = 0;
    int held = 0;
    for (uint8_t byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += ALPHABET[(bits >> held) & 63];
        }
    }
    if (held > 0) {
        text += ALPHABET[(bits << (6 - held)) & 63];
    }
    return text;
}

bool bytesOfBase64Url(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // One letter alone carries 6 bits, less than a byte: no writer ends that way.
    if (text.size() % 4 == 1) {
        return false;
    }
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int held = 0;
    for (char letter : text) {
        const int value = ALPHABET_VALUES[static_cast<uint8_t>(letter)];
        if (value == NOT_IN_ALPHABET) {
            bytes.clear();
            return false;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    // The bits of the last letter past the last byte are zero from every writer; others mean a
    // mistyped last letter.
    if ((bits & ((1u << held) - 1)) != 0) {
        bytes.clear();
        return false;
    }
    return true;
}

std::string linkCodeOf(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> packed;
    if (!deflateBytes(bytes, packed)) {
        return "";
    }
    return base64UrlOf(packed);
}

Inflated bytesOfLinkCode(std::string_view code, size_t limit, std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> packed;
    if (!bytesOfBase64Url(code, packed)) {
        bytes.clear();
        return Inflated::BROKEN;
    }
    return inflateBytes(packed, limit, bytes);
}

std::string mapLinkFragment(const std::string& name, const std::vector<uint8_t>& mapBytes) {
    if (!isPortableMapName(name) || mapBytes.size() != MAP_FILE_BYTES) {
        return "";
    }
    const std::string code = linkCodeOf(mapBytes);
    if (code.empty()) {
        return "";
    }
    // Appended piece by piece: GCC 12 takes "#" + a string for an overlapping copy.
    std::string link = "#";
    link += MAP_LINK_KEY;
    link += name;
    link += ':';
    link += code;
    return link;
}

std::string linkPageAddress() {
    std::string address = pageAddress();
    if (!address.empty()) {
        return address;
    }
    const char* setting = std::getenv(PAGE_ADDRESS_SETTING);
    return setting != nullptr ? setting : GAME_PAGE_ADDRESS;
}

LinkContents readLink(std::string_view link) {
    const size_t hash = link.find('#');
    std::string_view rest = hash == std::string_view::npos ? link : link.substr(hash + 1);
    LinkContents contents{};
    while (!rest.empty()) {
        const size_t end = rest.find('&');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (entry.starts_with(MAP_LINK_KEY)) {
            if (contents.hasMap) {
                return refused(TWICE_TEXT);
            }
            const std::string_view value = entry.substr(MAP_LINK_KEY.size());
            const size_t colon = value.find(':');
            if (colon == std::string_view::npos || !isPortableMapName(value.substr(0, colon))) {
                return refused(BAD_NAME_TEXT);
            }
            const Inflated map =
                bytesOfLinkCode(value.substr(colon + 1), MAP_FILE_BYTES, contents.mapBytes);
            if (map == Inflated::BROKEN) {
                return refused(BAD_MAP_CODE_TEXT);
            }
            if (map == Inflated::TOO_LONG || contents.mapBytes.size() != MAP_FILE_BYTES) {
                return refused(WRONG_MAP_LENGTH_TEXT);
            }
            contents.hasMap = true;
            contents.mapName = std::string(value.substr(0, colon));
        } else if (entry.starts_with(REPLAY_LINK_KEY)) {
            if (contents.hasReplay) {
                return refused(TWICE_TEXT);
            }
            const Inflated replay = bytesOfLinkCode(entry.substr(REPLAY_LINK_KEY.size()),
                                                    LINKED_REPLAY_LIMIT, contents.replayBytes);
            if (replay == Inflated::TOO_LONG) {
                return refused(LONG_REPLAY_TEXT);
            }
            if (replay == Inflated::BROKEN) {
                return refused(BAD_REPLAY_CODE_TEXT);
            }
            contents.hasReplay = true;
        }
    }
    if (!contents.hasMap && !contents.hasReplay) {
        return refused(NOTHING_TO_OPEN_TEXT);
    }
    return contents;
}

}  // namespace glyphcave
