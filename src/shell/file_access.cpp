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

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a path names once its symbolic links are followed; the path itself when it is no
// link. A link to a missing file gives the missing file, which the write then creates.
std::string followLinks(const std::string& path) {
    constexpr int MOST_LINKS = 40;
    std::string current = path;
    for (int hop = 0; hop < MOST_LINKS; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        // The link's text is st_size bytes long on Linux; Emscripten's file system answers
        // readlink with the resolved path instead, which may be longer: grow until it fits.
        std::string link(std::max<size_t>(static_cast<size_t>(info.st_size) + 1, 256), '\0');
        ssize_t n = readlink(current.c_str(), link.data(), link.size());
        while (n >= 0 && static_cast<size_t>(n) >= link.size() && link.size() < 65536) {
            link.assign(link.size() * 2, '\0');
            n = readlink(current.c_str(), link.data(), link.size());
        }
        if (n < 0 || static_cast<size_t>(n) >= link.size()) {
            return current;
        }
        link.resize(static_cast<size_t>(n));
        size_t slash = current.rfind('/');
        bool relative = link.empty() || link.front() != '/';
        current =
            relative && slash != std::string::npos ? current.substr(0, slash + 1) + link : link;
    }
    return current;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file of our own: never one left behind by an earlier writer, never through a link.
int openTemporary(const std::string& temporary) {
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = open(temporary.c_str(), FLAGS, 0644);
    if (fd < 0 && errno == EEXIST && unlink(temporary.c_str()) == 0) {
        fd = open(temporary.c_str(), FLAGS, 0644);
    }
    return fd;
}

// Truncates and writes the file itself; only a regular file, and a pipe is never waited for.
bool writeInPlace(const std::string& target, const std::string& bytes) {
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ok = ok && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    ok = ok && ftruncate(fd, 0) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

// So that the rename itself outlives a crash.
void syncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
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

bool makeFolder(const std::string& path) {
    struct stat info;
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        return false;
    }
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
    std::string target = followLinks(path);
    struct stat old;
    bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        return false;
    }
    std::string folder = folderOf(target);
    std::string temporary = target + ".tmp" + std::to_string(getpid());
    int fd = openTemporary(temporary);
    if (fd < 0) {
        // A writable file in a folder that takes no new file is still written, in place. Any
        // other failure (a full disk, a name too long for the temporary) keeps the old file.
        bool folderRefuses = errno == EACCES || errno == EPERM;
        return replacing && folderRefuses && writeInPlace(target, bytes);
    }
    bool ok = writeAll(fd, bytes);
    ok = ok && (!replacing || fchmod(fd, old.st_mode & 07777) == 0);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace glyphcave
