# What the unit tests need when they are built with Emscripten and run under Node, on
# Emscripten's own C library and in-memory file system (the one the browser build keeps in
# IndexedDB), so that where it differs from Linux's a test fails here instead of a game in a
# player's tab. tests/CMakeLists.txt includes it and builds the same tests as on the desktop; a
# test that needs what Node lacks skips itself (support/not_under_node.h).
#
# GoogleTest is built from Debian's sources; they name it GTest::gtest as Debian's package does.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The headless platform's deadline ends loops by throwing, so exceptions are on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(NODE_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
# The project's data, maps, README and recorded games are embedded at their own paths.
set(NODE_TEST_LINK_OPTIONS
    -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data@${CMAKE_SOURCE_DIR}/data"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/maps@${CMAKE_SOURCE_DIR}/maps"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/README.md@${CMAKE_SOURCE_DIR}/README.md"
    # The recorded games that pin the rules, played here as on the desktop.
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/tests/play/replays@${CMAKE_SOURCE_DIR}/tests/play/replays"
    # The browser build's wrapper of Emscripten's rename, so the file system is the page's.
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/file_writes.js")

# The test program `target`, made to run under Node as one test of its name.
function(add_node_test target)
    # Node's zlib in place of the desktop's, for the links.
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/node/node_deflate.cpp)
    target_link_options(${target} PRIVATE ${NODE_TEST_LINK_OPTIONS})
    # Node cannot fork: the death tests skip themselves.
    target_compile_options(${target} PRIVATE
                           "SHELL:-include ${NODE_TESTS_DIR}/no_death_tests.h")
    # Node needs --no-experimental-fetch, or Emscripten's loader takes it for a browser.
    add_test(NAME ${target} COMMAND node --no-experimental-fetch $<TARGET_FILE:${target}>)
endfunction()
