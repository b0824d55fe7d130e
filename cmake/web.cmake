# SPDX-License-Identifier: MIT
# The browser build (emscripten, with Qt for WebAssembly): what differs before the targets.
#
# The error box relies on C++ exceptions, which Qt's wasm build turns off for what links it;
# the program's own code is compiled with them and linked with their catching on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")

# libjpeg is the one Qt carries (built into the archive, with its headers under QtJpeg).
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES
    IMPORTED_LOCATION ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBS}/libQt6BundledLibjpeg.a
    INTERFACE_INCLUDE_DIRECTORIES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtJpeg)
set(JPEG_FOUND TRUE)
