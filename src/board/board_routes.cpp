// What the board answers to each request.
#include "board/board_routes.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "board/board_hash.h"
#include "board/board_json.h"
#include "board/board_limits.h"
#include "board/run_check.h"
#include "levels/level_store.h"
#include "shell/file_access.h"

namespace glyphcave {

BoardAnswer storeFailure(const std::string& reason) {
    std::fprintf(stderr, "glyphcave-board: database: %s\n", reason.c_str());
    return {503, errorJson("the board's database is not answering; try again later")};
}

BoardAnswer answerMapPost(BoardStore& store, const std::string& body) {
    if (body.empty() || body.size() > static_cast<size_t>(MAP_FILE_BYTES)) {
        return {400, errorJson("a map file holds 1 to " + std::to_string(MAP_FILE_BYTES) +
                               " bytes; this body has " + std::to_string(body.size()))};
    }
    const std::string sha256 = mapKeyOf(body);
    MapKept kept = keepMap(store, sha256, body);
    if (!kept.ok) {
        return storeFailure(kept.error);
    }
    return {kept.added ? 201 : 200, "{\"sha256\": \"" + sha256 + "\"}"};
}

BoardAnswer answerBoardGet(BoardStore& store, const std::string& sha256, const std::string& limit,
                           bool limitGiven) {
    if (!isSha256Hex(sha256)) {
        return {400, errorJson("a map is named by its SHA-256: 64 lowercase hex digits")};
    }
    int count = BOARD_DEFAULT_LIMIT;
    if (limitGiven) {
        const char* end = limit.data() + limit.size();
        auto [stop, error] = std::from_chars(limit.data(), end, count);
        if (error == std::errc::result_out_of_range && stop == end && !limit.empty() &&
            limit[0] != '-') {
            count = BOARD_MOST_LIMIT;
        } else if (error != std::errc() || stop != end || count < 1) {
            return {400, errorJson("limit takes a whole number of runs from 1 to 100")};
        }
        count = std::min(count, BOARD_MOST_LIMIT);
    }
    BoardRead read = readBoard(store, sha256, count);
    if (!read.ok) {
        return storeFailure(read.error);
    }
    if (!read.mapKnown) {
        return {404, errorJson("this board holds no map with that SHA-256")};
    }
    std::string body = "{\"map\": \"" + sha256 + "\", \"entries\": [";
    for (size_t at = 0; at < read.entries.size(); ++at) {
        body += (at == 0 ? "{" : ", {") + entryFields(read.entries[at]) + "}";
    }
    return {200, body + "]}"};
}

BoardAnswer answerRunPost(BoardStore& store, const std::string& body, int cpuMs) {
    RunClaim claim = readRunClaim(body);
    if (!claim.readable) {
        return {400, errorJson(claim.error)};
    }
    if (claim.saved) {
        return {422, errorJson("this game was saved and left, not played to its end; send it "
                               "once it has ended")};
    }
    if (!isGameName(claim.end.name)) {
        return {422, errorJson("the name in this run is not one the game's name entry gives")};
    }
    MapFound map = findMap(store, claim.mapSha256);
    if (!map.ok) {
        return storeFailure(map.error);
    }
    if (!map.found) {
        return {404, errorJson("this board does not hold the map the run was played on; send "
                               "the map to /api/maps first")};
    }
    RunPlayback playback = playRunBack(body, map.bytes, cpuMs);
    if (playback.outcome != RunOutcome::REACHED_END) {
        if (playback.outcome == RunOutcome::FAILED) {
            std::fprintf(stderr, "glyphcave-board: a run's playback failed: %s\n",
                         playback.error.c_str());
        }
        return {422, errorJson(playback.error)};
    }
    RunKept kept = keepRun(store, {claim.mapSha256, claim.runKey, claim.end, body});
    if (!kept.ok) {
        return storeFailure(kept.error);
    }
    // Appended piece by piece: GCC 12 takes "{" + a string for an overlapping copy.
    std::string answer = "{";
    answer += entryFields(kept.entry);
    answer += ", \"rank\": " + std::to_string(kept.rank);
    answer += ", \"total\": " + std::to_string(kept.total) + "}";
    return {kept.added ? 201 : 200, answer};
}

int keepShippedMaps(BoardStore& store, const std::string& gameFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths = {(fs::path(gameFolder) / "data" / "default.map").string()};
    const std::string mapsFolder = (fs::path(gameFolder) / "maps").string();
    for (const std::string& name : regularFileNames(mapsFolder)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0) {
            paths.push_back((fs::path(mapsFolder) / name).string());
        }
    }
    int kept = 0;
    for (const std::string& path : paths) {
        std::vector<uint8_t> bytes;
        if (readFileStart(path, MAP_FILE_BYTES, bytes) && !bytes.empty() &&
            keepMap(store, mapKeyOf(std::string(bytes.begin(), bytes.end())),
                    std::string(bytes.begin(), bytes.end()))
                .ok) {
            ++kept;
        }
    }
    return kept;
}

}  // namespace glyphcave
