# SPDX-License-Identifier: MIT
# Installs the licence texts of a folder-shaped package (the Windows folder, the page's folder)
# under licences/. The list named by `var` holds "FILE\;NAME" entries, NAME the text's path below
# licences/; a text that the build machine lacks stops the configure, so that no package goes
# out without it.
function(vilor_install_licences var)
    foreach(entry ${${var}})
        list(GET entry 0 file)
        list(GET entry 1 name)
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "The licence text ${file} is missing")
        endif()
        cmake_path(GET name PARENT_PATH dir)
        cmake_path(GET name FILENAME base)
        install(FILES ${file} DESTINATION licences/${dir} RENAME ${base})
    endforeach()
endfunction()
