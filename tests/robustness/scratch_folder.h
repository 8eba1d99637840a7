// scratch_folder.h -- a fresh working folder per test, so the game's relative paths land in it
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// enterScratchFolder makes a new empty folder in the temporary folder and enters it;
// leaveScratchFolder goes back and removes it with everything in it. readWholeFile gives the
// whole file, or `missing` when it cannot be read.
namespace glyphcave::test {

inline std::filesystem::path previousFolder;
inline std::filesystem::path scratchFolder;

inline std::string enterScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/glyphcave-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no scratch folder");
    }
    previousFolder = std::filesystem::current_path();
    scratchFolder = pattern;
    std::filesystem::current_path(scratchFolder);
    return pattern;
}

inline void leaveScratchFolder() {
    std::filesystem::current_path(previousFolder);
    std::error_code ignored;
    // Folders a test made read-only must be writable again before they can be removed.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(scratchFolder, ignored)) {
        if (entry.is_directory(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(scratchFolder, ignored);
}

inline std::string readWholeFile(const std::string& path,
                                 const std::string& missing = "<missing>") {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return missing;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace glyphcave::test
