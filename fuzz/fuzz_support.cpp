// Shared by the fuzz targets and by their replay in the unit-test build.
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/text_screen.h"

namespace glyphcave::fuzz {

namespace {

// Empty until scratchPath first makes the folder, then unchanged for the rest of the process.
std::string scratchFolder;

// Runs as an exit handler, where an exception would end the program, so errors go into a code that
// is dropped.
void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

}  // namespace

// abort skips the exit handlers, so after a broken rule the scratch folder stays on disk with its
// files.
void fail(const char* rule, const char* where) {
    std::fprintf(stderr, "broken rule: %s (%s)\n", rule, where);
    std::abort();
}

void check(bool holds, const char* rule, const char* where) {
    if (!holds) {
        fail(rule, where);
    }
}

void checkCursor(const char* where) {
    if (textScreen.cursorRow < 1 || textScreen.cursorRow > SCREEN_ROWS ||
        textScreen.cursorCol < 1 || textScreen.cursorCol > SCREEN_COLUMNS) {
        std::fprintf(stderr, "cursor at row %d, column %d\n", textScreen.cursorRow,
                     textScreen.cursorCol);
        fail("the cursor stays on the grid", where);
    }
}

std::string scratchPath(const std::string& name) {
    if (scratchFolder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp overwrites the six X in place, so afterwards
        // the pattern holds the real folder name.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/glyphcave-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            fail("a scratch folder can be made", "scratchPath");
        }
        scratchFolder = pattern;
        std::atexit(removeScratchFolder);
    }
    return scratchFolder + "/" + name;
}

void writeScratchFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "a scratch file can be written", path.c_str());
    // An empty input still creates the file or cuts it to zero bytes; only the write is skipped.
    if (size > 0) {
        check(std::fwrite(data, 1, size, file) == size, "a scratch file can be written",
              path.c_str());
    }
    std::fclose(file);
}

std::string readWholeScratch(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // Tells a file that cannot be opened from an empty one, which gives "".
        return "<missing>";
    }
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    std::fclose(file);
    return bytes;
}

void enterScratchWorkFolder() {
    static bool entered = false;
    if (entered) {
        return;
    }
    std::string folder = scratchPath("work");
    std::error_code error;
    // Makes work and data in one call; chdir is tried only if that succeeded.
    std::filesystem::create_directories(folder + "/data", error);
    check(!error && chdir(folder.c_str()) == 0, "the scratch folder can be entered",
          folder.c_str());
    entered = true;
}

}  // namespace glyphcave::fuzz
