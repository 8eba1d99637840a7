// Temporary names, leftovers of killed writers, and the careful write in place.
#include "shell/file_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/file_faults.h"

namespace glyphcave {

namespace {

// Gives a target's temporary files names that carry the writer's process number, so a later writer
// can tell from the name alone whether a leftover may go. The write in place builds on the same
// names: the old bytes are copied to a temporary file, synced and renamed to a kept name before
// the target is touched, and the kept copy goes only once the new bytes are synced. Failures
// travel through errno, so steps save it before a further call can change it.
constexpr const char* TEMPORARY_MARK = ".tmp";
constexpr const char* KEPT_MARK = ".bak";
constexpr int KEPT_NAMES = 9;
constexpr size_t COPY_CHUNK = 1 << 16;

// The process number in a temporary name of `target`'s, or 0 when `name` is none.
pid_t writerOf(const std::string& name, const std::string& targetName) {
    // The last mark counts, as the target's own name may hold one: "a.tmp.tmp42" has the stem
    // "a.tmp" and the writer 42.
    const size_t mark = name.rfind(TEMPORARY_MARK);
    if (mark == std::string::npos || mark == 0) {
        return 0;
    }
    const std::string digits = name.substr(mark + std::strlen(TEMPORARY_MARK));
    // Nine digits at most keep the number within a 32-bit pid_t and std::stol from throwing.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    // A long target's temporary names carry only the start of its name.
    const std::string stem = name.substr(0, mark);
    // Only a name filled to exactly FILE_NAME_LIMIT can have been shortened. Without that test
    // "sav.tmp12" would pass for a temporary file of "save".
    const bool cut = name.size() == FILE_NAME_LIMIT && stem.size() < targetName.size() &&
                     targetName.compare(0, stem.size(), stem) == 0;
    return stem == targetName || cut ? static_cast<pid_t>(std::stol(digits)) : 0;
}

bool writerIsGone(pid_t writer) {
    // Signal 0 sends nothing and only asks whether the process exists; a failure other than ESRCH,
    // such as EPERM for another user's process, means it does. This program's own number counts as
    // gone because leftovers are removed before it makes a temporary file for the new write.
    return writer == getpid() || (kill(writer, 0) != 0 && errno == ESRCH);
}

void removeLeftIn(const std::string& folderPrefix, const std::string& targetName) {
    DIR* dir = opendir(folderPrefix.empty() ? "." : folderPrefix.c_str());
    if (dir == nullptr) {
        return;
    }
    // Paths are gathered first and removed after closedir, since what readdir gives for a folder
    // changed during the scan is not settled.
    std::vector<std::string> left;
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = writerOf(entry->d_name, targetName);
        if (writer > 0 && writerIsGone(writer)) {
            left.push_back(folderPrefix + entry->d_name);
        }
    }
    closedir(dir);
    for (const std::string& path : left) {
        fileio::unlink(path.c_str());
    }
}

// Copies the first `length` bytes of one open file into another; a file that has become
// shorter meanwhile is copied as far as it goes.
bool copyBytes(int from, uint64_t length, int to) {
    std::vector<char> chunk(COPY_CHUNK);
    uint64_t done = 0;
    while (done < length) {
        // A length of 100000 is copied as 65536 bytes and then 34464. Both sides work at explicit
        // offsets, so the source descriptor's own position does not move.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(COPY_CHUNK, length - done));
        const ssize_t n = fileio::pread(from, chunk.data(), want, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        if (!writeAllAt(to, chunk.data(), static_cast<size_t>(n), static_cast<off_t>(done))) {
            return false;
        }
        done += static_cast<uint64_t>(n);
    }
    return true;
}

// The kept name number `number` (1..KEPT_NAMES) of a target in a folder.
std::string keptName(const std::string& folderPrefix, const std::string& targetName, int number) {
    const std::string suffix =
        number == 1 ? std::string(KEPT_MARK) : KEPT_MARK + std::to_string(number);
    return folderPrefix + shortenedName(targetName, suffix);
}

// Moves a finished copy to the first free kept name in its folder; that name, or "".
std::string nameTheCopy(const std::string& temporary, const std::string& folderPrefix,
                        const std::string& targetName, std::string& reason, int& error) {
    for (int number = 1; number <= KEPT_NAMES; ++number) {
        const std::string kept = keptName(folderPrefix, targetName, number);
        struct stat info;
        if (lstat(kept.c_str(), &info) == 0) {
            continue;
        }
        if (fileio::rename(temporary.c_str(), kept.c_str()) != 0) {
            error = errno;
            reason = systemReason(error);
            return "";
        }
        syncFolder(folderPrefix);
        return kept;
    }
    error = EEXIST;
    reason = "every name for a copy is taken";
    return "";
}

// Keeps a copy of the open file's bytes: beside `target`, or else in the working directory. Its
// path, or "" with `reason` saying why not.
std::string keepOldBytes(int fd, uint64_t length, const std::string& target, std::string& reason,
                         int& error) {
    std::vector<std::string> folders = {folderPrefixOf(target)};
    // An empty prefix already means the working directory, so it is not tried twice. For "saves/a"
    // the order is "saves/", then "".
    if (!folders.front().empty()) {
        folders.push_back("");
    }
    for (const std::string& folder : folders) {
        const std::string temporary = temporaryPathFor(target, folder);
        const int copy = openTemporary(temporary);
        if (copy < 0) {
            error = errno;
            reason = systemReason(error);
            continue;
        }
        bool ok = copyBytes(fd, length, copy) && fileio::sync(copy) == 0;
        // Saved before the close, which may set errno itself.
        const int fault = errno;
        ok = fileio::close(copy) == 0 && ok;
        std::string kept;
        if (ok) {
            kept = nameTheCopy(temporary, folder, fileNameOf(target), reason, error);
        } else {
            error = fault;
            reason = systemReason(fault);
        }
        if (!kept.empty()) {
            return kept;
        }
        // Reached when the copy or its renaming failed, so the temporary file is removed before
        // the next folder is tried.
        fileio::unlink(temporary.c_str());
    }
    return "";
}

}  // namespace

std::string systemReason(int error) {
    return std::strerror(error);
}

std::string folderPrefixOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string fittedName(const std::string& name, const std::string& suffix) {
    // The suffix is kept whole and the name gives way, so the process number survives in a long
    // name. The comparison keeps the unsigned subtraction from wrapping.
    const size_t room = FILE_NAME_LIMIT > suffix.size() ? FILE_NAME_LIMIT - suffix.size() : 0;
    return name.substr(0, room) + suffix;
}

std::string shortenedName(const std::string& name, const std::string& ending) {
    if (name.size() + ending.size() <= FILE_NAME_LIMIT) {
        return name + ending;
    }
    // FNV-1a: the same name always gives the same tag.
    uint32_t tag = 2166136261u;
    for (char c : name) {
        tag = (tag ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    char tagText[10];
    std::snprintf(tagText, sizeof tagText, "~%08x", tag);
    const size_t tagLength = sizeof tagText - 1;
    const size_t room = FILE_NAME_LIMIT > ending.size() + tagLength
                            ? FILE_NAME_LIMIT - ending.size() - tagLength
                            : 0;
    return name.substr(0, room) + tagText + ending;
}

std::string temporaryPathFor(const std::string& target, const std::string& folderPrefix) {
    return folderPrefix + fittedName(fileNameOf(target), TEMPORARY_MARK + std::to_string(getpid()));
}

void removeLeftTemporaries(const std::string& target) {
    const std::string folder = folderPrefixOf(target);
    removeLeftIn(folder, fileNameOf(target));
    // keepOldBytes may have worked in the working directory, so a killed writer's copy can lie
    // there too.
    if (!folder.empty()) {
        removeLeftIn("", fileNameOf(target));
    }
}

int openTemporary(const std::string& temporary) {
    // O_EXCL and O_NOFOLLOW make sure the bytes go into a file created here, never into an
    // existing one or through a link.
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = fileio::open(temporary.c_str(), FLAGS, 0644);
    // The name holds this process's number, so a file already there is taken for a leftover,
    // removed, and the open tried once more.
    if (fd < 0 && errno == EEXIST && fileio::unlink(temporary.c_str()) == 0) {
        fd = fileio::open(temporary.c_str(), FLAGS, 0644);
    }
    return fd;
}

bool writeAllAt(int fd, const char* bytes, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n =
            fileio::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        // Going on after a write of nothing could loop for ever, and errno is not set by it, so a
        // reason is supplied.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const std::string& folderPrefix) {
    const int fd =
        open(folderPrefix.empty() ? "." : folderPrefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is not reported: the rename has been done by now, and only its lasting through a
    // crash is at stake.
    if (fd >= 0) {
        fileio::sync(fd);
        close(fd);
    }
}

std::vector<std::string> keptCopiesOf(const std::string& target) {
    std::vector<std::string> folders = {folderPrefixOf(target)};
    if (!folders.front().empty()) {
        folders.push_back("");
    }
    std::vector<std::string> kept;
    for (const std::string& folder : folders) {
        for (int number = 1; number <= KEPT_NAMES; ++number) {
            const std::string path = keptName(folder, fileNameOf(target), number);
            struct stat info;
            if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
                kept.push_back(path);
            }
        }
    }
    return kept;
}

WriteResult writeInPlace(const std::string& target, const std::string& bytes) {
    // O_NONBLOCK keeps the open from waiting on a pipe; it is cleared again once the file proves
    // regular.
    const int fd = fileio::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {false, systemReason(errno), "", errno};
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        fileio::close(fd);
        return {false, "not a regular file", ""};
    }
    std::string reason;
    int error = 0;
    const std::string kept =
        keepOldBytes(fd, static_cast<uint64_t>(info.st_size), target, reason, error);
    if (kept.empty()) {
        fileio::close(fd);
        return {false, "no copy of the old file could be kept (" + reason + ")", "", error};
    }
    // The length is cut only after the new bytes are down. With 100 old bytes and 60 new ones, the
    // truncate drops the last 40; the sync then covers both steps.
    bool ok = writeAllAt(fd, bytes.data(), bytes.size(), 0) &&
              fileio::truncate(fd, static_cast<off_t>(bytes.size())) == 0 && fileio::sync(fd) == 0;
    int fault = errno;
    if (fileio::close(fd) != 0 && ok) {
        ok = false;
        fault = errno;
    }
    if (!ok) {
        // The target may now hold a mixture of old and new bytes, so the copy stays and its path
        // is handed back.
        return {false, systemReason(fault), kept, fault};
    }
    fileio::unlink(kept.c_str());
    return {true, "", ""};
}

}  // namespace glyphcave
