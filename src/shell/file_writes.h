// file_writes.h -- how a write ended, and the pieces of file_access's atomic write: temporary and
// kept names, what killed writers left, and the write in place that keeps a copy of the old bytes
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace glyphcave {

// How a write ended. True when the file holds the new bytes.
struct WriteResult {
    bool written;
    std::string reason;      // when not written: why, in the system's words
    std::string oldBytesAt;  // when not written and the file itself was changed: where a copy of
                             // its old bytes is kept; empty when the file on disk is unchanged
    int error = 0;           // when not written: the errno value behind the reason, if any
    explicit operator bool() const { return written; }
};

// Bytes in one file name on the file systems the game meets.
inline constexpr size_t FILE_NAME_LIMIT = 255;

// The system's word for an errno value.
std::string systemReason(int error);
// The folder part of a path with its slash, "" for a bare name; and the name after it.
std::string folderPrefixOf(const std::string& path);
std::string fileNameOf(const std::string& path);
// `name` + `suffix`, the name cut short where the whole would not fit in a file name.
std::string fittedName(const std::string& name, const std::string& suffix);
// `name` + `ending` where the whole fits in a file name; else the start of the name, "~", eight
// hexadecimal digits of a tag of the whole name, and the ending, FILE_NAME_LIMIT bytes in all:
// two long names that differ late still get names of their own. Saved games, recovery files and
// the copies a write in place keeps are named by this rule.
std::string shortenedName(const std::string& name, const std::string& ending);

// The temporary file that this program writes for `target`, in the folder `folderPrefix`:
// target's name, ".tmp" and the process number, cut to fit.
std::string temporaryPathFor(const std::string& target, const std::string& folderPrefix);
// Removes the temporary files of `target` left beside it, or in the working directory, by a
// writer that is gone (killed mid-write): this program's own, and those of numbers no process
// has any more. Another program's write in progress is left alone.
void removeLeftTemporaries(const std::string& target);
// Opens a new file of our own for writing: never one left behind by an earlier writer, never
// through a link. -1, errno set, when the folder takes none.
int openTemporary(const std::string& temporary);
// Writes all bytes at `offset` on, retrying after signals. False, errno set, on a failure.
bool writeAllAt(int fd, const char* bytes, size_t size, off_t offset);
// Syncs a folder (a bare "" is the working directory), so that a rename in it outlives a crash.
void syncFolder(const std::string& folderPrefix);

// Writes `bytes` over the regular file `target` itself, for a file that must keep its inode (a
// hard link, a folder that takes no new file). First a copy of the old bytes is kept in a new
// file beside it or, failing that, in the working directory, named after it with ".bak" (".bak2"
// .. ".bak9" when that is taken); then the new bytes go over the old, without truncating first;
// the file is cut to the new length at the end and the copy removed. Not written, file untouched,
// when no copy can be kept; not written, with `oldBytesAt` naming the copy, when the write itself
// fails.
WriteResult writeInPlace(const std::string& target, const std::string& bytes);
// The copies of `target`'s old bytes that are there: what a write in place that did not end (a
// kill, a crash) left, beside it first, then in the working directory, lowest number first.
std::vector<std::string> keptCopiesOf(const std::string& target);

}  // namespace glyphcave
