// The shared cluster, made on first use and removed when the test program ends.
#include "board/board_fixture.h"

#include <fstream>
#include <sstream>

namespace glyphcave::test {

namespace {

struct ClusterOwner {
    PostgresCluster cluster;
    ClusterOwner() { startPostgres(cluster); }
    ~ClusterOwner() { stopPostgres(cluster); }
};

}  // namespace

PostgresCluster& sharedCluster() {
    static ClusterOwner owner;
    return owner.cluster;
}

std::string projectFile(const std::string& path) {
    std::ifstream file(std::string(PROJECT_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace glyphcave::test
