// map_folder.h -- where maps live: the maps folder, the default map, the path of a name, the
// listing, and reading a map file with what its length means
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphcave {

inline constexpr const char* DEFAULT_MAP_PATH = "data/default.map";
inline constexpr const char* MAP_FOLDER = "maps/";
inline constexpr const char* MAP_EXTENSION = ".map";

// A map name that stays inside maps/ on every system, whose file and the file's temporary twin
// always fit a file name: letters, digits, '-' and '_', 1 to MAP_NAME_LIMIT of them. The names
// the editor saves under and the names a link carries.
inline constexpr size_t MAP_NAME_LIMIT = 100;
bool isPortableMapName(std::string_view name);

// "maps/" + name + ".map", the name taken as it is. For names already known to be safe: the
// editor's checked names and the names listedMapNames gives.
std::string mapPathOf(const std::string& name);

// The name of the map at `path` when it is "maps/" + name + ".map" with a name of at least one
// character, the way back from mapPathOf; "" for any other path (the default map's included).
std::string mapNameOf(const std::string& path);

// The path of a typed map name, the name taken without a ".map" ending, or "" for a name that is
// empty or whose path would lead out of the maps folder ("../x", "sub/../../x").
std::string namedMapPath(const std::string& typed);

// The maps in the maps folder: every regular file there (through symbolic links) whose name is
// longer than ".map" and ends in it, in the order of the file names byte by byte, each name
// without the ending. None when the folder cannot be read.
std::vector<std::string> listedMapNames();

// What reading a map file found. Made by readMapFile; owned by the caller.
struct MapFileRead {
    bool read;                   // `bytes` are the file's first bytes
    bool missing;                // there is no such file, and none was made
    std::vector<uint8_t> bytes;  // at most MAP_FILE_BYTES; a shorter file gives fewer
    uint64_t length;             // the file's length on disk, when read
    std::string warning;         // what that length means for the offsets; empty for a full map
    std::string reason;          // when not read: why, in the system's words
};

// Reads the start of the map file at `path` (never waiting on a pipe or device). With
// `createMissing`, a missing file in an existing folder is first made empty, as the game's load
// does; without it a missing file is reported as missing and nothing is made. A read error is an
// error: no bytes are taken from a file that could not be read to its end or MAP_FILE_BYTES.
MapFileRead readMapFile(const std::string& path, bool createMissing);

}  // namespace glyphcave
