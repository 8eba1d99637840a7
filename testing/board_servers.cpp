// The servers the board's tests run.
#include "board_servers.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <sstream>

#include "child_process.h"

namespace glyphcave::test {

namespace {

std::string freshFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "glyphcave-board-XXXXXX").string();
    return mkdtemp(name.data()) ? name : "";
}

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A port nobody listens on just now; the cluster takes it a moment later.
int freePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(probe);
    return port;
}

// Runs a command line made of our own paths, as the postgres user when we are root.
int runAsPostgres(const std::string& command) {
    std::string line = getuid() == 0 ? "runuser -u postgres -- " + command : command;
    return std::system((line + " >/dev/null 2>&1").c_str());
}

}  // namespace

bool startBoardServer(BoardServer& server, const std::string& databaseUrl,
                      const std::vector<std::string>& extra, std::string& error) {
    server.folder = freshFolder();
    const std::string logPath = server.folder + "/log";
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    e2e::ChildPlan plan;
    plan.arguments = {BOARD_PROGRAM, "--port",          "0", "--data", server.folder + "/data",
                      "--game",      PROJECT_SOURCE_DIR};
    if (!databaseUrl.empty()) {
        plan.arguments.insert(plan.arguments.end(), {"--database", databaseUrl});
    }
    plan.arguments.insert(plan.arguments.end(), extra.begin(), extra.end());
    plan.outputFd = log;
    server.pid = e2e::startChild(plan, error);
    close(log);
    if (server.pid < 0) {
        return false;
    }
    const double deadline = e2e::now() + 30;
    const std::string mark = "listening on ";
    while (e2e::now() < deadline) {
        std::string text = readAll(logPath);
        size_t at = text.find(mark);
        size_t end = at == std::string::npos ? at : text.find('\n', at);
        if (end != std::string::npos) {
            server.url = text.substr(at + mark.size(), end - at - mark.size());
            server.port = std::atoi(server.url.substr(server.url.rfind(':') + 1).c_str());
            return true;
        }
        if (e2e::waitChild(server.pid, 0) != -1) {
            server.pid = -1;
            error = "the board ended: " + text;
            return false;
        }
        e2e::sleepSeconds(0.02);
    }
    error = "the board did not listen: " + readAll(logPath);
    return false;
}

int stopBoardServer(BoardServer& server) {
    int status = -1;
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        int waited = e2e::waitChild(server.pid, 20);
        if (waited != -1 && WIFEXITED(waited)) {
            status = WEXITSTATUS(waited);
            server.pid = -1;
        } else {
            e2e::killChild(server.pid);
        }
    }
    if (!server.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(server.folder, ignored);
    }
    server = BoardServer{};
    return status;
}

std::string boardServerLog(const BoardServer& server) {
    return readAll(server.folder + "/log");
}

std::string postgresPrograms() {
    std::error_code failed;
    for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", failed)) {
        if (std::filesystem::exists(version.path() / "bin" / "initdb")) {
            return (version.path() / "bin").string();
        }
    }
    return "";
}

bool startPostgres(PostgresCluster& cluster) {
    const std::string programs = postgresPrograms();
    if (programs.empty()) {
        cluster.error = "PostgreSQL is not installed";
        return false;
    }
    cluster.folder = freshFolder();
    if (getuid() == 0 && runAsPostgres("true") != 0) {
        cluster.error = "there is no postgres user to run the cluster";
        return false;
    }
    if (getuid() == 0) {
        std::system(("chown postgres " + cluster.folder).c_str());
    }
    const std::string data = cluster.folder + "/data";
    if (runAsPostgres(programs + "/initdb -D " + data + " -A trust -U board -E UTF8") != 0) {
        cluster.error = "initdb failed";
        return false;
    }
    for (int attempt = 0; attempt < 5 && !cluster.running; ++attempt) {
        cluster.port = freePort();
        cluster.running = runAsPostgres(programs + "/pg_ctl -D " + data + " -l " + cluster.folder +
                                        "/log -w -t 60 -o \"-p " + std::to_string(cluster.port) +
                                        " -k " + cluster.folder +
                                        " -c listen_addresses=127.0.0.1 -c fsync=off\" start") == 0;
    }
    if (!cluster.running) {
        cluster.error = "pg_ctl start failed: " + readAll(cluster.folder + "/log");
    }
    return cluster.running;
}

std::string newPostgresDatabase(PostgresCluster& cluster) {
    const std::string server = "postgresql://board@127.0.0.1:" + std::to_string(cluster.port);
    const std::string name = "board" + std::to_string(++cluster.databases);
    pqxx::connection admin(server + "/postgres");
    pqxx::nontransaction work(admin);
    work.exec("CREATE DATABASE " + name);
    return server + "/" + name;
}

void stopPostgres(PostgresCluster& cluster) {
    if (cluster.running) {
        runAsPostgres(postgresPrograms() + "/pg_ctl -D " + cluster.folder +
                      "/data -m immediate stop");
        cluster.running = false;
    }
    if (!cluster.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(cluster.folder, ignored);
        cluster.folder.clear();
    }
}

}  // namespace glyphcave::test
