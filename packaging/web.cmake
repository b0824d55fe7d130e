# SPDX-License-Identifier: MIT
# The page's folder, as `cmake --install` puts it together: the page, the program's js and wasm,
# the dial images preloaded into the page's file system (vilor3.data), and the licence texts.
set(page ${PROJECT_BINARY_DIR}/app/index.html)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${page} COPYONLY)
install(FILES ${page} $<TARGET_FILE:vilor3> $<TARGET_FILE_DIR:vilor3>/vilor3.wasm
              $<TARGET_FILE_DIR:vilor3>/vilor3.data
        DESTINATION .)

# The licences of what the wasm holds: the program's, Qt's (LGPL 3, which builds on the GPL 3)
# with Debian's record of its source, the libjpeg-turbo that Qt carries, emscripten's runtime
# (musl, libc++), and those of the stand-in panel fonts that the program carries.
set(licences
    "${PROJECT_SOURCE_DIR}/LICENSE\;vilor3.txt"
    "/usr/share/common-licenses/LGPL-3\;Qt/LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3\;Qt/GPL-3.txt"
    "/usr/share/doc/libqt6core6/copyright\;Qt/copyright.txt"
    "/usr/share/doc/libjpeg62-turbo/copyright\;libjpeg-turbo/copyright.txt"
    "/usr/share/doc/emscripten/copyright\;emscripten/copyright.txt"
    "/usr/share/doc/fonts-play/copyright\;fonts/Play-copyright.txt"
    "/usr/share/doc/fonts-liberation2/copyright\;fonts/Liberation-copyright.txt")
include(${CMAKE_CURRENT_LIST_DIR}/licences.cmake)
vilor_install_licences(licences)
