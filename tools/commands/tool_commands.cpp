#include "commands/tool_commands.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "cave/cave_generator.h"
#include "levels/level_store.h"
#include "map_check/map_report.h"
#include "maps/map_image.h"
#include "pictures/picture_maker.h"
#include "shell/file_access.h"

namespace glyphcave::tools {

namespace {

bool parseNumber(const std::string& text, uint64_t& value) {
    const char* end = text.data() + text.size();
    auto [stop, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && stop == end && !text.empty();
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

int makeCave(CaveKind kind, uint64_t seed, const std::string& path, std::ostream& out,
             std::ostream& err) {
    const MapImage image = generateCave(kind, seed);
    std::string error;
    if (!writeMapImage(path, image, error)) {
        err << "make_cave: cannot write " << path << ": " << error << "\n";
        return TOOL_FAILED;
    }
    int unplayable = 0;
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        unplayable += isUnplayable(reportLevel(image, level));
    }
    out << "make_cave: wrote " << path << " (seed " << seed << "): ";
    int counts[LEVEL_SHAPES] = {};
    for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
        ++counts[static_cast<int>(levelShape(kind, seed, level))];
    }
    bool first = true;
    for (int shape = 0; shape < LEVEL_SHAPES; ++shape) {
        if (counts[shape] > 0) {
            out << (first ? "" : ", ") << counts[shape] << " "
                << shapeName(static_cast<LevelShape>(shape));
            first = false;
        }
    }
    out << (unplayable == 0 ? "; every level playable\n" : "; UNPLAYABLE LEVELS\n");
    return unplayable == 0 ? TOOL_OK : TOOL_FAILED;
}

int makePictureFile(const std::string& sourcePath, const std::string& path, std::ostream& out,
                    std::ostream& err) {
    std::string source;
    if (!readWholeFile(sourcePath, source)) {
        err << "make_picture: cannot read " << sourcePath << "\n";
        return TOOL_FAILED;
    }
    const PictureResult result = makePicture(source);
    if (!result.problems.empty()) {
        for (const std::string& problem : result.problems) {
            err << sourcePath << ": " << problem << "\n";
        }
        err << "make_picture: " << sourcePath << " refused, " << path << " not written\n";
        return TOOL_FAILED;
    }
    const WriteResult written =
        writeFileAtomically(path, std::string(result.bytes.begin(), result.bytes.end()));
    if (!written) {
        err << "make_picture: cannot write " << path << ": " << written.reason << "\n";
        return TOOL_FAILED;
    }
    out << "make_picture: wrote " << path << " from " << sourcePath << "\n";
    return TOOL_OK;
}

}  // namespace

int runMapCheck(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> paths;
    int show = -1;
    for (size_t i = 0; i < arguments.size(); ++i) {
        uint64_t level = 0;
        if (arguments[i] == "--show" && i + 1 < arguments.size() &&
            parseNumber(arguments[i + 1], level) && level < LEVEL_COUNT) {
            show = static_cast<int>(level);
            ++i;
        } else if (arguments[i].starts_with("--")) {
            paths.clear();
            break;
        } else {
            paths.push_back(arguments[i]);
        }
    }
    if (paths.empty()) {
        err << "usage: map_check [--show LEVEL] FILE...\n"
               "  reports every level 1..90 of each map file; LEVEL 0..90 is drawn as text\n";
        return TOOL_FAILED;
    }
    int status = TOOL_OK;
    for (const std::string& path : paths) {
        MapImage image;
        std::string error;
        if (!readMapImage(path, image, error)) {
            err << "map_check: cannot read " << path << ": " << error << "\n";
            status = TOOL_FAILED;
            continue;
        }
        int unplayable = 0;
        out << mapReport(image, path, unplayable);
        if (show >= 0) {
            out << "level " << show << " of " << path << ":\n" << levelPicture(image, show);
        }
        if (unplayable > 0 && status == TOOL_OK) {
            status = TOOL_FOUND_UNPLAYABLE;
        }
    }
    return status;
}

int runMakeCave(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const CaveRecipe* recipe = &CAVE_RECIPES[0];
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string path;
    bool all = false;
    bool usable = true;
    for (size_t i = 0; i < arguments.size() && usable; ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--all") {
            all = true;
        } else if (argument == "--kind" && hasValue) {
            usable = false;
            for (const CaveRecipe& known : CAVE_RECIPES) {
                if (arguments[i + 1] == known.name) {
                    recipe = &known;
                    usable = true;
                }
            }
            ++i;
        } else if (argument == "--seed" && hasValue) {
            usable = parseNumber(arguments[++i], seed);
            seedGiven = true;
        } else if (!argument.starts_with("--") && path.empty()) {
            path = argument;
        } else {
            usable = false;
        }
    }
    if (!usable || (all && (seedGiven || !path.empty()))) {
        err << "usage: make_cave [--kind default|tutorial|arena] [--seed N] [FILE]\n"
               "       make_cave --all    (every shipped cave, from the project folder)\n";
        return TOOL_FAILED;
    }
    if (all) {
        int status = TOOL_OK;
        for (const CaveRecipe& known : CAVE_RECIPES) {
            status = std::max(status, makeCave(known.kind, known.seed, known.path, out, err));
        }
        return status;
    }
    return makeCave(recipe->kind, seedGiven ? seed : recipe->seed,
                    path.empty() ? recipe->path : path, out, err);
}

int runMakePicture(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    if (arguments.size() == 1 && arguments[0] == "--all") {
        int status = TOOL_OK;
        for (const PictureRecipe& recipe : PICTURE_RECIPES) {
            status = std::max(status, makePictureFile(recipe.source, recipe.path, out, err));
        }
        return status;
    }
    if (arguments.size() != 2 || arguments[0].starts_with("--")) {
        err << "usage: make_picture SOURCE FILE\n"
               "       make_picture --all    (every shipped picture, from the project folder)\n";
        return TOOL_FAILED;
    }
    return makePictureFile(arguments[0], arguments[1], out, err);
}

int runMakeBenchMap(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    if (arguments.size() != 1 || arguments[0].starts_with("--")) {
        err << "usage: make_bench_map FILE\n"
               "  writes the bench's map: no floor, the start of level 1 at row 1, column 1\n";
        return TOOL_FAILED;
    }
    const std::string& path = arguments[0];
    const uint8_t nothing[1] = {};
    loadMapBytes(nothing, 0);  // every tile and start 0, as an empty file loads
    setPlayerCell(1, 1, 1);
    const WriteResult written = saveMap(path);
    if (!written) {
        err << "make_bench_map: cannot write " << path << ": " << written.reason << "\n";
        return TOOL_FAILED;
    }
    out << "make_bench_map: wrote " << path << "\n";
    return TOOL_OK;
}

}  // namespace glyphcave::tools
