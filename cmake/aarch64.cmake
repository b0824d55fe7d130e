# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit ARM Linux with Debian's aarch64 compilers, against the arm64
# libraries installed beside the machine's own (multiarch). Qt's arm64 CMake files name the
# machine's moc, rcc and uic, which is what a cross build runs. The tests run under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The system root is a root too: the arm64 libraries and Qt's CMake files for them live in its
# multiarch folders, which a search rooted at the cross compiler's folder alone never sees.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Qt's own searches (xkbcommon) ask pkg-config, whose arm64 wrapper reads the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the arm64 libraries")
# The loader and the libraries the cross-built programs load are the multiarch ones under /;
# the cross compiler's own folder holds a libc whose loader does not match them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
