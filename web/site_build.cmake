# Finishes the site after the programs are linked (cmake -P): the pages get the build's name in
# their addresses, and the service worker the list of every file with its content hash.
#   -DSOURCE=web/ -DSITE=site/ -DSINGLE_FILE=ON|OFF
# The build's name is a hash of every file as it comes from the source and the linker, so one
# name stands for one set of contents, and a page of one build never loads a file of another.
cmake_minimum_required(VERSION 3.20)

set(PAGES index.html editor.html)
set(PLAIN bridge.js page.js files_menu.js game.js links.js board.js editor.js touch.js backup.js
    glyphcave.css manifest.webmanifest)
set(BUILT glyphcave.js glyphcave.wasm glyphcave.data map_edit.js map_edit.wasm)
set(ICONS icons/glyphcave-192.png icons/glyphcave-512.png)

set(listing "")
foreach(name ${PAGES})
    file(SHA256 ${SOURCE}/${name} hash)
    string(APPEND listing "${name} ${hash}\n")
endforeach()
set(present)
foreach(name ${PLAIN} ${BUILT} ${ICONS})
    if(EXISTS ${SITE}/${name})
        file(SHA256 ${SITE}/${name} hash)
        string(APPEND listing "${name} ${hash}\n")
        list(APPEND present ${name})
    endif()
endforeach()
string(SHA256 build "${listing}")
string(SUBSTRING ${build} 0 16 build)

# From a file:// address a page loads its scripts as they are named; there is no worker there.
set(version "?v=${build}")
if(SINGLE_FILE)
    set(version "")
endif()
foreach(name ${PAGES})
    file(READ ${SOURCE}/${name} text)
    string(REPLACE "@BUILD@" "${build}" text "${text}")
    string(REPLACE "@V@" "${version}" text "${text}")
    file(WRITE ${SITE}/${name}.new "${text}")
    file(RENAME ${SITE}/${name}.new ${SITE}/${name})
endforeach()

# Addresses as the pages ask for them: the two pages and the icons also by their plain names.
set(entries "")
foreach(name ${PAGES} ${present})
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND entries "    ['${name}${version}', '${hash}'],\n")
endforeach()
foreach(name ${PAGES} ${ICONS})
    if(EXISTS ${SITE}/${name})
        file(SHA256 ${SITE}/${name} hash)
        string(APPEND entries "    ['${name}', '${hash}'],\n")
    endif()
endforeach()
file(SHA256 ${SITE}/index.html hash)
string(APPEND entries "    ['./', '${hash}'],\n")

file(READ ${SOURCE}/service_worker.js worker)
string(REPLACE "@BUILD@" "${build}" worker "${worker}")
string(REPLACE "    // @FILES@\n" "${entries}" worker "${worker}")
if(SINGLE_FILE)
    file(REMOVE ${SITE}/sw.js)
else()
    file(WRITE ${SITE}/sw.js.new "${worker}")
    file(RENAME ${SITE}/sw.js.new ${SITE}/sw.js)
endif()
