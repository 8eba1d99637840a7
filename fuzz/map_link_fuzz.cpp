// The link reader on any link: a map comes out only whole (a map file of the right length, under
// a name that stays in maps/), a refused link gives nothing and keeps nothing, an opened one
// keeps exactly its map; and any map put in a link reads back as the same bytes.
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game_reset.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "levels/map_link.h"
#include "platform/headless/headless.h"
#include "play/game_flow.h"
#include "play/opened_link.h"
#include "shell/clock_random.h"
#include "shell/text_screen.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

void checkContents(const LinkContents& contents) {
    if (!contents.refusal.empty()) {
        check(!contents.hasMap && !contents.hasReplay && contents.mapBytes.empty() &&
                  contents.replayBytes.empty(),
              "a refused link gives nothing", "readLink");
        return;
    }
    check(contents.hasMap || contents.hasReplay, "a link that is not refused carries something",
          "readLink");
    if (contents.hasMap) {
        check(contents.mapBytes.size() == MAP_FILE_BYTES, "a map from a link is a whole map file",
              "readLink");
        check(isPortableMapName(contents.mapName), "a map's name from a link stays inside maps/",
              "readLink");
    }
    check(contents.replayBytes.size() <= LINKED_REPLAY_LIMIT, "a replay stays within its limit",
          "readLink");
}

// Opens the link in an empty maps/ (the game it starts is stopped at once): only the map it
// carries, under its name, is ever kept, and a link of a map alone always keeps it.
void checkOpening(const std::string& link, const LinkContents& contents) {
    std::filesystem::remove_all("maps");
    std::filesystem::create_directory("maps");
    setPages(1, 0);
    headless::setDeadline(clockSeconds() + 1);
    try {
        openLinkOrFile(link);
    } catch (const headless::DeadlineReached&) {
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator("maps")) {
        kept.push_back(entry.path().filename().string());
    }
    if (!contents.hasMap) {
        check(kept.empty(), "a link without a map keeps nothing", "openLinkOrFile");
        return;
    }
    // A replay that cannot be watched here refuses the whole link, its map too.
    if (kept.empty() && contents.hasReplay) {
        return;
    }
    check(kept.size() == 1 && kept[0] == contents.mapName + ".map",
          "a link's map is kept under its own name alone", "openLinkOrFile");
    const std::string file = readWholeScratch("maps/" + kept[0]);
    check(file == std::string(contents.mapBytes.begin(), contents.mapBytes.end()),
          "the kept map is the link's map", "openLinkOrFile");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchWorkFolder();
    test::resetGame();
    FuzzInput input = fuzzInput(data, size);
    const uint8_t mode = takeByte(input) % 3;
    const std::string rest = takeBytes(input, size);
    std::string link;
    if (mode == 0) {
        link = rest;  // any text as a link
    } else if (mode == 1) {
        // Any bytes as the DEFLATE stream of a map's code.
        link = "#map=m:" + base64UrlOf(std::vector<uint8_t>(rest.begin(), rest.end()));
    } else {
        // Any bytes as the start of a map, which goes into a link and back.
        std::vector<uint8_t> map(rest.begin(), rest.end());
        map.resize(MAP_FILE_BYTES);
        link = "https://example.org/" + mapLinkFragment("fuzzed_map", map);
        const LinkContents contents = readLink(link);
        check(contents.refusal.empty() && contents.mapBytes == map,
              "a map put in a link reads back as the same bytes", "mapLinkFragment");
    }
    const LinkContents contents = readLink(link);
    checkContents(contents);
    checkOpening(link, contents);
    return 0;
}
