// POSIX file access: non-blocking opens so a named pipe never stalls the game, and
// write-then-rename so a crash never leaves half a file.
#include "shell/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace glyphcave {

namespace {

bool readOpenFile(int fd, size_t limit, std::vector<uint8_t>& bytes) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    // Back to blocking reads: a regular file always answers.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bytes.assign(limit, 0);
    size_t got = 0;
    while (got < limit) {
        ssize_t n = read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    close(fd);
    return true;
}

}  // namespace

bool readFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    return readOpenFile(fd, limit, bytes);
}

bool readOrCreateFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    }
    if (fd < 0) {
        return false;
    }
    return readOpenFile(fd, limit, bytes);
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> regularFileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    while (const dirent* entry = readdir(dir)) {
        if (isRegularFile(prefix + entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> textModeBytes(const std::vector<uint8_t>& raw, size_t limit) {
    std::vector<uint8_t> text;
    text.reserve(std::min(limit, raw.size()));
    for (size_t i = 0; i < raw.size() && text.size() < limit; ++i) {
        if (raw[i] == 26) {
            break;
        }
        if (raw[i] == 13 && i + 1 < raw.size() && raw[i + 1] == 10) {
            ++i;
        }
        text.push_back(raw[i]);
    }
    return text;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace glyphcave
