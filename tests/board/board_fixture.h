// board_fixture.h -- each board test once on SQLite and once on a throwaway PostgreSQL cluster
// (skipped when PostgreSQL is not installed), with the HTTP client the tests talk through
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "board_servers.h"

namespace glyphcave::test {

inline constexpr const char* SQLITE_BACKEND = "sqlite";
inline constexpr const char* POSTGRES_BACKEND = "postgresql";

// The cluster is made once for every test program that uses it, and removed at its end.
PostgresCluster& sharedCluster();

// A parameter of SQLITE_BACKEND or POSTGRES_BACKEND: `databaseUrl` is empty for SQLite and a
// fresh database of the shared cluster for PostgreSQL.
class BackendTest : public ::testing::TestWithParam<const char*> {
protected:
    std::string databaseUrl;

    void SetUp() override {
        if (std::string(GetParam()) == POSTGRES_BACKEND) {
            PostgresCluster& cluster = sharedCluster();
            if (!cluster.running) {
                GTEST_SKIP() << "no PostgreSQL cluster: " << cluster.error;
            }
            databaseUrl = newPostgresDatabase(cluster);
        }
    }
};

// A board server per test, started with `extra` options by startBoard.
class BoardServerTest : public BackendTest {
protected:
    BoardServer server;

    void startBoard(const std::vector<std::string>& extra = {}) {
        std::string error;
        ASSERT_TRUE(startBoardServer(server, databaseUrl, extra, error)) << error;
    }
    void TearDown() override { stopBoardServer(server); }

    httplib::Result post(const std::string& path, const std::string& body) {
        httplib::Client client(server.url);
        return client.Post(path.c_str(), body, "application/octet-stream");
    }
    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client client(server.url);
        return client.Get(path.c_str(), headers);
    }
};

#define BOARD_BACKENDS \
    ::testing::Values(::glyphcave::test::SQLITE_BACKEND, ::glyphcave::test::POSTGRES_BACKEND)

// The bytes of a file of the project, such as "data/default.map".
std::string projectFile(const std::string& path);

}  // namespace glyphcave::test
