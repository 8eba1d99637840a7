// file_access.h -- opening the game's files safely and writing them whole or not at all
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave {

// Reads at most `limit` bytes from the start of the regular file at `path` into `bytes`.
// False when the path cannot be opened or is not a regular file (a folder, a pipe, a device):
// nothing there is ever waited for. A missing file is not created.
bool readFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);

// As readFileStart, but a missing file is first created empty, as the map loader needs. Also
// false when the path exists and is no regular file or cannot be created.
bool readOrCreateFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);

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
// and the folder synced. A symbolic link is followed, so the file it names is replaced and the
// link stays; a file replaced keeps its permission bits. When the folder refuses a new file
// (no right to write in it) but the file exists, the file itself is truncated and written.
// False, with the old file untouched, when the temporary file cannot be made for any other
// reason (a full disk, a name too long) or cannot be written, or when the path names no regular
// file; false too when the write in place fails.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace glyphcave
