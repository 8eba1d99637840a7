// board_servers.h -- the servers the board's tests run: the board itself on a free port with a
// fresh data folder, and a throwaway PostgreSQL cluster
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace glyphcave::test {

// One running glyphcave-board. `url` is http://127.0.0.1:PORT once started.
struct BoardServer {
    pid_t pid = -1;
    std::string url;
    int port = 0;
    std::string folder;  // its data folder and its log, removed by stopBoardServer
};

// Starts the board on a free port with a fresh data folder (SQLite) or `databaseUrl`, the
// project's shipped maps and `extra` options; waits until it listens. False with `error` set
// when it does not.
bool startBoardServer(BoardServer& server, const std::string& databaseUrl,
                      const std::vector<std::string>& extra, std::string& error);
// Stops it by its process id (SIGTERM, then SIGKILL) and removes its folder. Returns the exit
// status it ended with, -1 when it had to be killed.
int stopBoardServer(BoardServer& server);
// What the board printed so far.
std::string boardServerLog(const BoardServer& server);

// A PostgreSQL cluster of its own in a temporary folder, on a free port, run by the unprivileged
// postgres user when the tests run as root (initdb refuses root).
struct PostgresCluster {
    std::string folder;
    int port = 0;
    bool running = false;
    std::string error;  // why it is not running
    int databases = 0;
};

// The folder of the installed server programs (initdb, pg_ctl), empty when none is installed.
std::string postgresPrograms();
// Makes and starts the cluster; false with `error` set when it cannot.
bool startPostgres(PostgresCluster& cluster);
// A new empty database in it, as a postgresql:// address.
std::string newPostgresDatabase(PostgresCluster& cluster);
// Stops it at once and removes its folder.
void stopPostgres(PostgresCluster& cluster);

}  // namespace glyphcave::test
