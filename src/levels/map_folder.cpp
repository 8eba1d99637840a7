// Where maps live, how a name becomes a path, and reading a map file with what its length means.
#include "levels/map_folder.h"

#include <algorithm>
#include <string_view>

#include "levels/level_store.h"
#include "levels/map_check.h"
#include "shell/file_access.h"

namespace glyphcave {

namespace {

constexpr std::string_view MAP_ENDING = MAP_EXTENSION;

// Whether "maps/" + name + ".map" climbs above the maps folder at some point: counted over the
// folders of the name, each ".." one up. A leading "/" adds an empty folder name, which stays
// in place; the last component is never "..", since the ending follows it.
bool escapesMapFolder(std::string_view name) {
    int depth = 0;
    size_t start = 0;
    for (size_t slash = name.find('/'); slash != std::string_view::npos;
         slash = name.find('/', start)) {
        std::string_view folder = name.substr(start, slash - start);
        if (folder == "..") {
            if (--depth < 0) {
                return true;
            }
        } else if (!folder.empty() && folder != ".") {
            ++depth;
        }
        start = slash + 1;
    }
    return false;
}

bool endsWithMapEnding(std::string_view name) {
    return name.size() > MAP_ENDING.size() &&
           name.substr(name.size() - MAP_ENDING.size()) == MAP_ENDING;
}

}  // namespace

bool isPortableMapName(std::string_view name) {
    return !name.empty() && name.size() <= MAP_NAME_LIMIT &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

std::string mapPathOf(const std::string& name) {
    return MAP_FOLDER + name + MAP_EXTENSION;
}

std::string mapNameOf(const std::string& path) {
    std::string_view name = path;
    std::string_view folder = MAP_FOLDER;
    if (name.substr(0, folder.size()) != folder) {
        return "";
    }
    name.remove_prefix(folder.size());
    if (!endsWithMapEnding(name)) {
        return "";
    }
    name.remove_suffix(MAP_ENDING.size());
    return std::string(name);
}

std::string namedMapPath(const std::string& typed) {
    std::string_view name = typed;
    if (endsWithMapEnding(name)) {
        name.remove_suffix(MAP_ENDING.size());
    }
    if (name.empty() || escapesMapFolder(name)) {
        return "";
    }
    return mapPathOf(std::string(name));
}

std::vector<std::string> listedMapNames() {
    std::vector<std::string> names;
    for (const std::string& file : regularFileNames(MAP_FOLDER)) {
        if (endsWithMapEnding(file)) {
            names.push_back(file.substr(0, file.size() - MAP_ENDING.size()));
        }
    }
    return names;
}

MapFileRead readMapFile(const std::string& path, bool createMissing) {
    FileRead file = readFileStart(path, MAP_FILE_BYTES, createMissing);
    MapFileRead map = {file.read,   file.missing, std::move(file.bytes),
                       file.length, "",           std::move(file.reason)};
    if (map.read) {
        map.warning = lengthWarning(map.length);
    }
    return map;
}

}  // namespace glyphcave
