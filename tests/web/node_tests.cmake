# The unit tests built with Emscripten and run under Node, on Emscripten's own C library and
# in-memory file system (the one the browser build keeps in IndexedDB), so that where it differs
# from Linux's a test fails here instead of a game in a player's tab. GoogleTest is built from
# Debian's sources; the project's data, maps, README and recorded games are embedded at their own
# paths.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The headless platform's deadline ends loops by throwing, so exceptions are on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(NODE_TEST_LINK_OPTIONS
    -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data@${CMAKE_SOURCE_DIR}/data"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/maps@${CMAKE_SOURCE_DIR}/maps"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/README.md@${CMAKE_SOURCE_DIR}/README.md"
    # The recorded games that pin the rules, played here as on the desktop.
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/tests/play/replays@${CMAKE_SOURCE_DIR}/tests/play/replays"
    # The browser build's mend of Emscripten's rename, so the file system is the page's.
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/replaced_files.js")

set(TESTS_DIR ${CMAKE_SOURCE_DIR}/tests)
file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS ${TESTS_DIR}/support/*.cpp)
add_library(test_support STATIC ${SUPPORT_SOURCES})
target_include_directories(test_support PUBLIC ${TESTS_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(test_support PUBLIC glyphcave_core platform_headless gtest)

add_library(fuzz_support STATIC ${CMAKE_SOURCE_DIR}/fuzz/fuzz_support.cpp
            ${CMAKE_SOURCE_DIR}/fuzz/play_script.cpp)
target_include_directories(fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/fuzz ${TESTS_DIR})
target_link_libraries(fuzz_support PUBLIC glyphcave_core platform_headless)
target_compile_definitions(fuzz_support PUBLIC PROJECT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# What Node cannot give: named pipes, a child process (to kill a writer, to be another user),
# file locks, hard links and owners, faults injected into the system's calls, a file of 4 GB
# (in memory here).
set(NODE_SKIPPED
    FileAccessTest.WhatIsNoRegularFileIsNotReplaced
    FileAccessTest.AReadErrorIsAnErrorWhereverItComes
    FileAccessTest.AWriteInPlaceKeepsTheOldBytesUntilTheNewAreDown
    FileAccessTest.AWriteKeepsHardLinksAndTheOwner
    FileAccessTest.TheNextWriteRemovesWhatKilledWritersLeft
    PicturesTest.WhatCannotBeReadLeavesTheBufferAsItWas
    LevelStoreTest.UnopenablePathsClearTheTilesAndKeepThePlayerStarts
    MapSelectionTest.AFolderOrAPipeInPlaceOfAMapDoesNotHang
    SavedGameOfferTest.ASavedGameThatCannotBeRemovedIsNotTakenUp
    ScoreBoardTest.AMissingOrStrangeFileReadsAsAnEmptyBoard
    ScoreBoardTest.AResultIsRankedIntoTheBoardOnDiskNow
    ScoreBoardTest.TheBoardIsRewrittenUnderALock
    FinishGameTest.AGameWaitsForTheBoardAsLongAsAnotherHoldsIt
    EditorLoopTest.AClosingEditorKeepsItsWorkWhereverARecoveryFileCanGo
    FileTest.FoldersPipesAndDevicesWhereAPictureOrAMapIsExpected
    FileTest.HugeFilesAreReadOnlyAsFarAsTheirFormatReaches
    FileTest.AReadOnlyDataFolderKeepsTheOldBoardAndTheGameGoesOn
    FileTest.AWritableBoardInAReadOnlyDataFolderIsWrittenInPlace
    FileTest.AWriteKilledAtAnyMomentLeavesTheOldOrTheNewBoard
    FileTest.AWritableBoardWithNowhereToKeepACopyStaysAsItWas
    FileTest.AWriteInPlaceKilledAtAnyMomentLeavesABoardOrACopyOfIt
    MapFilesTest.ALongMapIsCutOnlyWhenThePlayerSaysSo
    MapFilesTest.AWritableMapInAReadOnlyMapsFolderIsSavedWithACopyKeptFirst
    MapFilesTest.ASaveInPlaceThatFailsSaysWhereTheOldMapIs)
list(JOIN NODE_SKIPPED ":" NODE_SKIPPED_FILTER)

# Node needs --no-experimental-fetch, or Emscripten's loader takes it for a browser.
foreach(subsystem platform shell levels play records editor robustness)
    file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${TESTS_DIR}/${subsystem}/*_test.cpp)
    # Node's zlib in place of the desktop's, for the links.
    add_executable(${subsystem}_node_tests ${TEST_SOURCES}
                   ${CMAKE_SOURCE_DIR}/src/platform/web/node/node_deflate.cpp)
    target_link_libraries(${subsystem}_node_tests PRIVATE test_support gtest_main)
    target_compile_definitions(${subsystem}_node_tests PRIVATE
                               TEST_SOURCE_DIR="${TESTS_DIR}"
                               PROJECT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_options(${subsystem}_node_tests PRIVATE ${NODE_TEST_LINK_OPTIONS})
    target_compile_options(${subsystem}_node_tests PRIVATE
                           "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/no_death_tests.h")
    add_test(NAME ${subsystem}_node_tests
             COMMAND node --no-experimental-fetch $<TARGET_FILE:${subsystem}_node_tests>
                     --gtest_filter=-${NODE_SKIPPED_FILTER})
endforeach()
target_link_libraries(editor_node_tests PRIVATE editor_core)
target_link_libraries(robustness_node_tests PRIVATE fuzz_support)
