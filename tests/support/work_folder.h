// work_folder.h -- a fresh temporary working directory with data/ and maps/ for each test
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace glyphcave::test {

// The game finds every file relative to the working directory, so each test gets its own.
struct WorkFolder {
    std::filesystem::path previous;
    std::filesystem::path folder;

    void enter() {
        previous = std::filesystem::current_path();
        std::string name = (std::filesystem::temp_directory_path() / "glyphcave-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
        std::filesystem::current_path(folder);
        std::filesystem::create_directory("data");
        std::filesystem::create_directory("maps");
    }

    void leave() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::permissions(folder / "data", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool fileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Every file below the working directory, as paths relative to it, sorted.
inline std::string listFiles() {
    std::string list;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        names.push_back(entry.path().lexically_relative(".").string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        list += name + "\n";
    }
    return list;
}

}  // namespace glyphcave::test
