// work_folder.h -- a fresh temporary folder for each test, its working directory with data/ and
// maps/ when it plays the game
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

// A fresh temporary folder for one test, removed with all it holds by leave(). The game finds
// every file relative to the working directory, so a test of the game enters its own.
struct WorkFolder {
    std::filesystem::path previous;  // the working directory before enter(); empty if not entered
    std::filesystem::path folder;

    // Makes the folder, empty; the working directory stays.
    void make() {
        std::string name = (std::filesystem::temp_directory_path() / "glyphcave-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
    }

    // Makes the folder with data/ and maps/ in it and makes it the working directory.
    void enter() {
        previous = std::filesystem::current_path();
        make();
        if (folder.empty()) {
            return;
        }
        std::filesystem::current_path(folder);
        std::filesystem::create_directory("data");
        std::filesystem::create_directory("maps");
    }

    // Back to the working directory it was entered from, if any, and the folder removed, a
    // read-only data/ in it too.
    void leave() {
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
        if (folder.empty()) {
            return;
        }
        std::error_code ignored;
        std::filesystem::permissions(folder / "data", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    // A path inside the folder.
    std::string path(const std::string& name) const { return (folder / name).string(); }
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
