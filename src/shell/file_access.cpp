// POSIX file access: non-blocking opens so a named pipe never stalls the game, and
// write-then-rename so a crash never leaves half a file.
#include "shell/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "shell/file_faults.h"
#include "shell/file_writes.h"

namespace glyphcave {

namespace {

// Reads the start of an open file into `file` and closes it.
void readOpenFile(int fd, size_t limit, FileRead& file) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        fileio::close(fd);
        file.reason = "not a regular file";
        return;
    }
    // Back to blocking reads: a regular file always answers.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.bytes.assign(limit, 0);
    size_t got = 0;
    while (got < limit) {
        ssize_t n = fileio::read(fd, file.bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            file.reason = systemReason(errno);
            file.bytes.clear();
            close(fd);
            return;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    file.bytes.resize(got);
    file.length = std::max<uint64_t>(static_cast<uint64_t>(info.st_size), got);
    file.read = true;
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

// The file keeps its owner and group where this program may give them; a new file would be
// this program's own.
void keepOwner(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) {
        return;
    }
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
}

}  // namespace

FileRead readFileStart(const std::string& path, size_t limit, bool createMissing) {
    FileRead file = {false, false, {}, 0, ""};
    int fd = fileio::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT && createMissing) {
        fd = fileio::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    }
    if (fd < 0) {
        file.missing = errno == ENOENT;
        file.reason = systemReason(errno);
        return file;
    }
    readOpenFile(fd, limit, file);
    return file;
}

bool readFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    FileRead file = readFileStart(path, limit, false);
    bytes = std::move(file.bytes);
    return file.read;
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

int lockFolderOf(const std::string& path) {
    int lock = FOLDER_LOCK_BUSY;
    while (lock == FOLDER_LOCK_BUSY) {
        lock = lockFolderOf(path, 60);
    }
    return lock;
}

int lockFolderOf(const std::string& path, double seconds) {
    const std::string folder = folderPrefixOf(path);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // Polled rather than blocking, so that a wait has an end the caller chooses.
    constexpr int POLL_MICROSECONDS = 10000;
    for (double waited = 0;; waited += POLL_MICROSECONDS / 1e6) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return fd;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            close(fd);
            return -1;
        }
        if (waited >= seconds) {
            close(fd);
            return FOLDER_LOCK_BUSY;
        }
        usleep(POLL_MICROSECONDS);
    }
}

void unlockFolder(int handle) {
    if (handle >= 0) {
        flock(handle, LOCK_UN);
        close(handle);
    }
}

WriteResult writeFileAtomically(const std::string& path, const std::string& bytes) {
    std::string target = followLinks(path);
    struct stat old;
    bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        return {false, "not a regular file", ""};
    }
    removeLeftTemporaries(target);
    // A new file renamed over one of several hard links would part it from the others.
    if (replacing && old.st_nlink > 1) {
        return writeInPlace(target, bytes);
    }
    std::string temporary = temporaryPathFor(target, folderPrefixOf(target));
    int fd = openTemporary(temporary);
    if (fd < 0) {
        // A writable file in a folder that takes no new file is still written, in place. Any
        // other failure (a full disk) keeps the old file.
        const int fault = errno;
        bool folderRefuses = fault == EACCES || fault == EPERM;
        if (!replacing || !folderRefuses) {
            return {false, systemReason(fault), "", fault};
        }
        return writeInPlace(target, bytes);
    }
    bool ok = writeAllAt(fd, bytes.data(), bytes.size(), 0);
    if (ok && replacing) {
        keepOwner(fd, old);
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && fileio::sync(fd) == 0;
    int fault = errno;
    if (fileio::close(fd) != 0 && ok) {
        ok = false;
        fault = errno;
    }
    if (ok && fileio::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        fault = errno;
    }
    if (!ok) {
        fileio::unlink(temporary.c_str());
        return {false, systemReason(fault), "", fault};
    }
    syncFolder(folderPrefixOf(target));
    return {true, "", ""};
}

}  // namespace glyphcave
