// file_access.h -- opening the game's files safely and writing them whole or not at all
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/file_writes.h"

namespace glyphcave {

// What reading the start of a file found. Made by readFileStart; owned by the caller.
struct FileRead {
    bool read;                   // `bytes` are the file's first bytes, up to the limit
    bool missing;                // there is no such file, and none was made
    std::vector<uint8_t> bytes;  // empty unless read
    uint64_t length;             // the file's length on disk, when read
    std::string reason;          // when not read: why, in the system's words
};

// Reads at most `limit` bytes from the start of the regular file at `path`. Not read when the
// path cannot be opened or is not a regular file (a folder, a pipe, a device: nothing there is
// ever waited for, the reason is "not a regular file"), or when a read fails: a read error is
// never taken for the end of the file. With `createMissing`, a missing file in an existing folder
// is first made empty and read as such; without it a missing file is only reported.
FileRead readFileStart(const std::string& path, size_t limit, bool createMissing);
// The same, for callers that only need the bytes: false whenever the file was not read.
bool readFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);

// True when `path` names an existing regular file, through symbolic links. Opens nothing.
bool isRegularFile(const std::string& path);

// The names of the regular files in `folder` (through symbolic links), sorted byte by byte; none
// when the folder cannot be read.
std::vector<std::string> regularFileNames(const std::string& folder);

// Makes the folder at `path` (one level) unless something of that name is there already. True
// when a folder is there afterwards.
bool makeFolder(const std::string& path);

// Translates file bytes the way a text-mode read does: CR LF reads as LF, and a byte 26 ends
// the data. At most `limit` bytes come out.
std::vector<uint8_t> textModeBytes(const std::vector<uint8_t>& raw, size_t limit);

// Writes `bytes` to the file at `path`: to a temporary file beside it, synced, renamed over it,
// and the folder synced, so a kill or a crash leaves the old bytes or the new. A symbolic link is
// followed, so the file it names is replaced and the link stays; a file replaced keeps its
// permission bits, and its owner and group where this program may give them. Temporary files of
// this file left by killed writers are removed first; a long name takes a shortened temporary
// name. A file with more than one hard link, or a writable file in a folder that takes no new
// file, is written in place, never truncated before the new bytes are down: a copy of its old
// bytes is kept first (beside it, else in the working directory, as NAME.bak), and removed once
// the new bytes are safe. Not written, with the old file untouched and the reason given, when the
// temporary file cannot be made for any other reason (a full disk) or cannot be written, when the
// path names no regular file ("not a regular file"), or when no copy of the old bytes could be
// kept for a write in place; when a write in place fails after it began, `oldBytesAt` says where
// the old bytes are. The reason comes with the result: errno says nothing after the call.
WriteResult writeFileAtomically(const std::string& path, const std::string& bytes);

// Takes an exclusive lock on the folder that holds `path`, shared by every program that locks it
// the same way, so that a read, change and rewrite of a file there is not mixed with another's.
// Waits as long as another holder keeps it: the system lets go of a lock when its holder ends,
// however it ends. A handle for unlockFolder, or -1 when the folder cannot be locked (the caller
// then goes on without).
int lockFolderOf(const std::string& path);
// The same, waiting at most `seconds` for another holder: FOLDER_LOCK_BUSY when it still holds
// the lock then.
inline constexpr int FOLDER_LOCK_BUSY = -2;
int lockFolderOf(const std::string& path, double seconds);
// Lets go of a lock from lockFolderOf; -1 is ignored.
void unlockFolder(int handle);

}  // namespace glyphcave
