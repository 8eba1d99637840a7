// map_link.h -- a map or a replay carried in a link: the code (raw DEFLATE in base64url), the
// link of a map, and the reader that takes a link apart
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace glyphcave {

// A link is PAGE#map=NAME:CODE, PAGE#replay=CODE or PAGE#map=NAME:CODE&replay=CODE, CODE being
// the file's bytes packed with raw DEFLATE and written in base64url without padding. Links made
// by any build open in every later one: a new form takes a new key after the '#'.
inline constexpr std::string_view MAP_LINK_KEY = "map=";
inline constexpr std::string_view REPLAY_LINK_KEY = "replay=";
// Where a link made off the browser points: the setting when it is set (empty: the part from
// '#' on alone), else the game's own page.
inline constexpr const char* PAGE_ADDRESS_SETTING = "GLYPHCAVE_PAGE_ADDRESS";
inline constexpr const char* GAME_PAGE_ADDRESS = "https://glyphcave.org/";
// The largest replay a link may carry, unpacked.
inline constexpr size_t LINKED_REPLAY_LIMIT = 16u << 20;

// base64url (RFC 4648 section 5) without padding. The reader takes nothing else: no padding,
// no other letters, no bits left over that are not zero. False, `bytes` empty, on any of those.
std::string base64UrlOf(const std::vector<uint8_t>& bytes);
bool bytesOfBase64Url(std::string_view text, std::vector<uint8_t>& bytes);

// The code of a file's bytes; "" when they cannot be packed.
std::string linkCodeOf(const std::vector<uint8_t>& bytes);
// The bytes a code carries, at most `limit` of them: BROKEN also for a code that is no base64url.
Inflated bytesOfLinkCode(std::string_view code, size_t limit, std::vector<uint8_t>& bytes);

// "#map=NAME:CODE" for a whole map file; "" when the name is no linked map name, the bytes are
// not MAP_FILE_BYTES long or cannot be packed.
std::string mapLinkFragment(const std::string& name, const std::vector<uint8_t>& mapBytes);
// The page a link made here points to: pageAddress() in the browser, else as said above.
std::string linkPageAddress();

// What a link carries, as readLink found it. Made by readLink; owned by the caller.
struct LinkContents {
    bool hasMap;
    std::string mapName;            // a linked map name
    std::vector<uint8_t> mapBytes;  // exactly MAP_FILE_BYTES
    bool hasReplay;
    std::vector<uint8_t> replayBytes;  // at most LINKED_REPLAY_LIMIT
    std::string refusal;  // why the link opens nothing, in one line for the player; "" otherwise
};

// Takes a link apart: the part after its first '#' (the whole text when it has none), its
// entries joined by '&'. Entries of other keys are passed over, so that a newer link still
// gives what this build knows. With a refusal nothing else is set: a link opens whole or not at
// all.
LinkContents readLink(std::string_view link);

}  // namespace glyphcave
