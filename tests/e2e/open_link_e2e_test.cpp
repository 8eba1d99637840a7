// The real game started with --open: a link's map kept and played from the title screen, the
// question asked there first; a command line it does not know ends it with status 2.
#include <string>

#include "e2e/game_fixture.h"
#include "levels/map_link.h"
#include "play/playfield_view.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "support/level_builder.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

struct OpenLinkTest : e2e::GameE2eTest {};

test::MapBytes caveStartingAt(int col) {
    test::MapBytes map = test::blankMap();
    for (int level = 1; level < LEVEL_COUNT; ++level) {
        test::openLevel(map, level, 15, col);
    }
    return map;
}

TEST_F(OpenLinkTest, ALinkOnTheCommandLineAsksOnTheTitleScreenThenPlaysItsMap) {
    test::writeFile("maps/cave.map", test::mapText(caveStartingAt(15)));
    const test::MapBytes linked = caveStartingAt(20);
    const std::string link = "https://example.org/" + mapLinkFragment("cave", linked);
    ASSERT_TRUE(
        e2e::startProgram(session, GLYPHCAVE_BINARY, {"--open", link}, work.folder.string()))
        << session.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    waitFor("the question", [](const uint32_t* p) {
        return e2e::shows(p, 1, 1, "A DIFFERENT MAP IS ALREADY CALLED cave", WHITE, BLACK) &&
               e2e::shows(p, 2, 1, "R REPLACES IT, K KEEPS BOTH (THIS ONE AS cave-2)", WHITE,
                          BLACK);
    });
    press("k");
    waitFor("level 1 of the linked map", [](const uint32_t* p) {
        return e2e::shows(p, 32, 1, "LEVEL =1", REMEMBERED_COLOUR, BLACK) &&
               test::cellShows(p, 15, 20, PLAYER_GLYPH, LIT_COLOUR, BLACK);
    });
    EXPECT_EQ(test::readFile("maps/cave-2.map"), test::mapText(linked));
    EXPECT_EQ(test::readFile("maps/cave.map"), test::mapText(caveStartingAt(15)));
}

TEST_F(OpenLinkTest, AnUnknownCommandLineEndsWithStatusTwo) {
    ASSERT_TRUE(
        e2e::startProgram(session, GLYPHCAVE_BINARY, {"--play", "x.map"}, work.folder.string()))
        << session.failure;
    EXPECT_EQ(e2e::waitForExit(session), 2) << e2e::programOutput(session);
}

}  // namespace
}  // namespace glyphcave
