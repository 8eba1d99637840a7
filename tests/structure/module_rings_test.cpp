// The modules of src/ depend one way: no module's source includes, through any chain of
// includes, a header whose module includes it back. A module is a .h with its .cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ModuleIncludes = std::map<std::string, std::set<std::string>>;

std::string moduleOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

// Each module under `root` with the modules it includes by "folder/name.h".
ModuleIncludes readModuleIncludes(const std::filesystem::path& root) {
    ModuleIncludes includes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string ending = entry.path().extension().string();
        if (!entry.is_regular_file() || (ending != ".h" && ending != ".cpp"))
            continue;
        const std::string module =
            moduleOf(std::filesystem::relative(entry.path(), root).generic_string());
        std::set<std::string>& out = includes[module];
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            const std::string opening = "#include \"";
            if (line.rfind(opening, 0) != 0)
                continue;
            const size_t end = line.find('"', opening.size());
            if (end == std::string::npos)
                continue;
            const std::string included =
                moduleOf(line.substr(opening.size(), end - opening.size()));
            if (included != module)
                out.insert(included);
        }
    }
    return includes;
}

// The rings: sets of two or more modules that each reach the others (Tarjan's strongly
// connected components), each sorted, for a message that names them.
std::vector<std::vector<std::string>> findRings(const ModuleIncludes& includes) {
    std::map<std::string, int> order, lowest;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> rings;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& module) {
        order[module] = lowest[module] = next++;
        stack.push_back(module);
        onStack.insert(module);
        for (const std::string& other : includes.at(module)) {
            if (!includes.count(other))
                continue;  // a header of a library, or a file elsewhere
            if (!order.count(other)) {
                visit(other);
                lowest[module] = std::min(lowest[module], lowest[other]);
            } else if (onStack.count(other)) {
                lowest[module] = std::min(lowest[module], order[other]);
            }
        }
        if (lowest[module] != order[module])
            return;
        std::vector<std::string> ring;
        std::string taken;
        do {
            taken = stack.back();
            stack.pop_back();
            onStack.erase(taken);
            ring.push_back(taken);
        } while (taken != module);
        if (ring.size() > 1) {
            std::sort(ring.begin(), ring.end());
            rings.push_back(ring);
        }
    };
    for (const auto& [module, _] : includes)
        if (!order.count(module))
            visit(module);
    return rings;
}

std::string describe(const std::vector<std::vector<std::string>>& rings) {
    std::string text;
    for (const auto& ring : rings) {
        text += " ring:";
        for (const std::string& module : ring)
            text += " " + module;
        text += "\n";
    }
    return text;
}

TEST(ModuleRingsTest, RingsAreFoundThroughAChainAndOneWayIncludesAreNot) {
    const ModuleIncludes includes = {
        {"shell/a", {"shell/b", "vector"}},    {"shell/b", {"levels/c"}}, {"levels/c", {"shell/a"}},
        {"levels/d", {"shell/a", "levels/c"}}, {"play/e", {"play/f"}},    {"play/f", {"play/e"}},
    };
    const auto rings = findRings(includes);
    ASSERT_EQ(rings.size(), 2u) << describe(rings);
    EXPECT_EQ(describe(rings), " ring: levels/c shell/a shell/b\n ring: play/e play/f\n");
}

TEST(ModuleRingsTest, TheGameEditorAndBoardDependOneWay) {
    const ModuleIncludes includes = readModuleIncludes(PROJECT_SOURCE_DIR "/src");
    ASSERT_GT(includes.size(), 100u);
    EXPECT_TRUE(includes.count("shell/file_access"));
    const auto rings = findRings(includes);
    EXPECT_TRUE(rings.empty()) << "modules that include each other:\n" << describe(rings);
}

}  // namespace
