# SPDX-License-Identifier: MIT
# The Windows build's own needs: the MinGW runtime DLLs that the program and the tests load,
# and, when cross-built, Wine to run the tests with.

# libstdc++ and libgcc come with the compiler, libwinpthread with MinGW-w64's libraries; the
# compiler says where each is.
set(VILOR_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_path(NORMAL_PATH path)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler knows no ${dll}")
    endif()
    list(APPEND VILOR_RUNTIME_DLLS ${path})
endforeach()

# The folder of Qt's DLLs, beside which Qt finds its plugins.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
cmake_path(GET qt_core_dll PARENT_PATH VILOR_QT_BIN_DIR)

# Cross-built, the tests run under Wine through a wrapper that finds them the DLLs.
if(CMAKE_CROSSCOMPILING)
    find_program(VILOR_WINE wine)
    if(VILOR_WINE)
        set(dll_dirs ${VILOR_QT_BIN_DIR})
        foreach(dll ${VILOR_RUNTIME_DLLS})
            cmake_path(GET dll PARENT_PATH dir)
            list(APPEND dll_dirs ${dir})
        endforeach()
        list(REMOVE_DUPLICATES dll_dirs)
        list(JOIN dll_dirs ";" wine_path)
        configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                       @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
    endif()
endif()
