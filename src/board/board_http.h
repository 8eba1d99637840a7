// board_http.h -- the board's HTTP server: its routes, limits and browser access
#pragma once

#include "board/board_options.h"
#include "board/board_store.h"

namespace glyphcave {

// Listens on options.host and options.port (a free one for port 0), prints
// "glyphcave-board: listening on http://HOST:PORT" on the standard output once it does, and
// serves until SIGINT or SIGTERM. Returns the program's exit status: 0 after a signal, 1 when it
// could not listen.
int serveBoard(BoardStore& store, const BoardOptions& options);

}  // namespace glyphcave
