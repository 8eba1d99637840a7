// board_routes.h -- what the board answers to each request, apart from HTTP itself
#pragma once

#include <string>

#include "board/board_store.h"

namespace glyphcave {

inline constexpr int BOARD_DEFAULT_LIMIT = 10;
inline constexpr int BOARD_MOST_LIMIT = 100;

// An answer: the HTTP status and its JSON body.
struct BoardAnswer {
    int status;
    std::string body;
};

// POST /api/maps: keeps a map file; 201 with {"sha256"} when new, 200 when it was there, 400
// for a body that is no map file.
BoardAnswer answerMapPost(BoardStore& store, const std::string& body);

// GET /api/boards/SHA256?limit=N: the best runs on the map, best first; `limit` is the query's
// text, empty when not given (10), and more than 100 gives 100. 400 for a malformed SHA-256 or
// limit, 404 for a map the board does not hold.
BoardAnswer answerBoardGet(BoardStore& store, const std::string& sha256, const std::string& limit,
                           bool limitGiven);

// POST /api/runs: plays the replay back within `cpuMs` and keeps the run when it reaches its
// recorded end: 201 with {"name", "level", "score", "finished", "rank", "total"}, 200 with the
// same for a run kept before; 400 for a body that is not a replay, 404 when the board does not
// hold its map, 422 when it does not play to its recorded end (or gives a name the game does not).
BoardAnswer answerRunPost(BoardStore& store, const std::string& body, int cpuMs);

// Keeps the game's own maps (`gameFolder`/data/default.map and every `gameFolder`/maps/*.map);
// returns how many were read.
int keepShippedMaps(BoardStore& store, const std::string& gameFolder);

// The answer when the database fails: 503, the reason on the standard error stream.
BoardAnswer storeFailure(const std::string& reason);

}  // namespace glyphcave
