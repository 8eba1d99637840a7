# The game installed as a desktop program: the programs under libexec, the shipped pictures and
# caves under share, a launcher that keeps each player's game folder, the menu entry, icons,
# AppStream data and the manual page; and the Debian package of all that (cpack -G DEB, or the
# target deb).
if(NOT TARGET glyphcave)
    return()
endif()
include(GNUInstallDirs)

set(GLYPHCAVE_APP_ID org.glyphcave.GlyphCave)
set(GLYPHCAVE_RELEASE_DATE 2026-12-21)
set(GLYPHCAVE_RELEASE_TIME "Mon, 21 Dec 2026 00:00:00 +0000")
set(GLYPHCAVE_MAINTAINER
    "Glyph Cave maintainers <maintainers@users.noreply.c-seed-f2916519.example>")
set(GLYPHCAVE_PROGRAMS_DIR ${CMAKE_INSTALL_LIBEXECDIR}/glyphcave)
set(GLYPHCAVE_SHARED_DIR ${CMAKE_INSTALL_DATADIR}/glyphcave)
set(GLYPHCAVE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/glyphcave)
set(GLYPHCAVE_ICON_SIZES 16 22 24 32 48 64 128 256)

set(packaging_source ${CMAKE_CURRENT_LIST_DIR})
set(staging ${CMAKE_BINARY_DIR}/packaging)

# The launcher finds the programs and files from its own place, so an install under another
# prefix or a staging folder (DESTDIR, cpack) works as well as the configured one.
file(RELATIVE_PATH BIN_TO_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/glyphcave)
file(RELATIVE_PATH BIN_TO_SHARED ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/glyphcave)
configure_file(${packaging_source}/glyphcave.in ${staging}/glyphcave @ONLY)
configure_file(${packaging_source}/${GLYPHCAVE_APP_ID}.metainfo.xml.in
               ${staging}/${GLYPHCAVE_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging_source}/glyphcave.6.in ${staging}/glyphcave.6 @ONLY)
configure_file(${packaging_source}/changelog.in ${staging}/changelog @ONLY)

# Debian wants the manual page and the changelog compressed, without a time stamp.
set(compressed)
foreach(name glyphcave.6 changelog)
    add_custom_command(OUTPUT ${staging}/gz/${name}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${staging}/${name} ${staging}/gz/${name}
                       COMMAND gzip -9nf ${staging}/gz/${name}
                       DEPENDS ${staging}/${name} VERBATIM)
    list(APPEND compressed ${staging}/gz/${name}.gz)
endforeach()

set(icons)
foreach(size ${GLYPHCAVE_ICON_SIZES})
    list(APPEND icons ${staging}/icons/${size}x${size}/apps/${GLYPHCAVE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
                   COMMAND make_icons ${staging}/icons ${GLYPHCAVE_APP_ID} ${GLYPHCAVE_ICON_SIZES}
                   DEPENDS make_icons VERBATIM)
add_custom_target(glyphcave_install_files ALL DEPENDS ${compressed} ${icons})

install(TARGETS glyphcave RUNTIME DESTINATION ${GLYPHCAVE_PROGRAMS_DIR})
# The map editor goes beside the game when it is built; its target may be defined after this
# file is read, so the rule waits for the end of the project.
function(glyphcave_install_editor)
    if(TARGET map_edit)
        install(TARGETS map_edit RUNTIME DESTINATION ${GLYPHCAVE_PROGRAMS_DIR})
        add_dependencies(deb map_edit)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL glyphcave_install_editor)
# Listed by name: a score board left in data/ and maps a player made in maps/ by playing in
# the project folder stay out.
set(pictures ${PROJECT_SOURCE_DIR}/data/KM.asc ${PROJECT_SOURCE_DIR}/data/WON.asc
    ${PROJECT_SOURCE_DIR}/data/DIED.asc)
set(sample_maps ${PROJECT_SOURCE_DIR}/maps/tutorial.map ${PROJECT_SOURCE_DIR}/maps/arena.map)
install(FILES ${pictures} ${PROJECT_SOURCE_DIR}/data/default.map
        DESTINATION ${GLYPHCAVE_SHARED_DIR}/data)
install(FILES ${sample_maps} DESTINATION ${GLYPHCAVE_SHARED_DIR}/maps)
# Debian keeps the programs of games in /usr/games (the package sets GLYPHCAVE_LAUNCHER_DIR);
# it lies beside bin, so the launcher's way to the installed files is the same.
install(CODE "
if(NOT DEFINED GLYPHCAVE_LAUNCHER_DIR)
    set(GLYPHCAVE_LAUNCHER_DIR [[${CMAKE_INSTALL_BINDIR}]])
endif()
file(INSTALL [[${staging}/glyphcave]] DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${GLYPHCAVE_LAUNCHER_DIR}\"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)")
install(FILES ${packaging_source}/${GLYPHCAVE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${staging}/${GLYPHCAVE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${GLYPHCAVE_ICON_SIZES})
    install(FILES ${staging}/icons/${size}x${size}/apps/${GLYPHCAVE_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${staging}/gz/glyphcave.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_source}/copyright ${staging}/gz/changelog.gz
        DESTINATION ${GLYPHCAVE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphcave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GLYPHCAVE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://glyphcave.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_CUSTOM_INSTALL_VARIABLES GLYPHCAVE_LAUNCHER_DIR=games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "maze game of 90 cave levels drawn in code page 437 glyphs
Find the way down a cave of 90 levels of 32 x 32 cells, seeing only three
cells along open rays, while 51 enemies close in twice a second. A whip
spins around the player and kills every enemy next to him. The three best
games stay on the score board; each player keeps his own board and maps.")
include(CPack)

add_custom_target(deb COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} USES_TERMINAL VERBATIM)
add_dependencies(deb glyphcave glyphcave_install_files)
