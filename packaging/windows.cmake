# SPDX-License-Identifier: MIT
# The Windows program as its users get it: one folder with the program, the Qt and MinGW
# runtime DLLs, the Qt plugins it loads, the dial images beside it, a short text saying which
# file to start and the licence texts;
# packed as a zip and as an NSIS installer (the MSI is made from the same folder by
# scripts/steps/windows-msi.sh).

# Everything sits in one folder, so that the program finds its DLLs, Qt its plugins, and the
# program its dial images in the folder it is started in.
install(TARGETS vilor3 RUNTIME DESTINATION .)
install(FILES
    ${PROJECT_SOURCE_DIR}/assets/Fon.bmp
    ${PROJECT_SOURCE_DIR}/assets/MK.bmp
    ${PROJECT_SOURCE_DIR}/assets/KZ.bmp
    ${PROJECT_SOURCE_DIR}/assets/ARK.bmp
    DESTINATION .)
# Which of the folder's files to start, in Russian and English, in UTF-8 as Notepad reads it.
install(FILES README.txt DESTINATION .)
# The compiler's runtime DLLs come with their debugging symbols, which the folder does without;
# an install strips only what the project builds itself.
set(runtime_dlls)
foreach(dll ${VILOR_RUNTIME_DLLS})
    cmake_path(GET dll FILENAME name)
    set(stripped ${CMAKE_CURRENT_BINARY_DIR}/runtime/${name})
    add_custom_command(OUTPUT ${stripped}
                       COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${dll}
                       DEPENDS ${dll} VERBATIM)
    list(APPEND runtime_dlls ${stripped})
endforeach()
add_custom_target(runtime_dlls ALL DEPENDS ${runtime_dlls})
install(FILES ${runtime_dlls} $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui>
              $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
# The windows platform, and the style that draws the controls as Windows does; the program
# reads its pictures itself, so no image format plugin is needed.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# The licences of what the folder holds: the program's, Qt's (LGPL 3, which builds on the GPL 3)
# with Debian's record of its source, libjpeg-turbo's, the MinGW runtime's, and those of the
# stand-in panel fonts that the program carries.
cmake_path(GET JPEG_INCLUDE_DIR PARENT_PATH jpeg_prefix)
set(licences
    "${PROJECT_SOURCE_DIR}/LICENSE\;vilor3.txt"
    "/usr/share/common-licenses/LGPL-3\;Qt/LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3\;Qt/GPL-3.txt"
    "/usr/share/doc/libqt6core6/copyright\;Qt/copyright.txt"
    "${jpeg_prefix}/share/doc/libjpeg-turbo/LICENSE.md\;libjpeg-turbo/LICENSE.md"
    "${jpeg_prefix}/share/doc/libjpeg-turbo/README.ijg\;libjpeg-turbo/README.ijg.txt"
    "/usr/share/doc/gcc-mingw-w64-base/copyright\;MinGW-runtime/gcc-copyright.txt"
    "/usr/share/doc/mingw-w64-x86-64-dev/copyright\;MinGW-runtime/mingw-w64-copyright.txt"
    "/usr/share/doc/fonts-play/copyright\;fonts/Play-copyright.txt"
    "/usr/share/doc/fonts-liberation2/copyright\;fonts/Liberation-copyright.txt")
include(${CMAKE_CURRENT_LIST_DIR}/licences.cmake)
vilor_install_licences(licences)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME vilor3)
set(CPACK_PACKAGE_VENDOR "vilor3 authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "live demonstration of the ВИЛОР-3 heading and radio-compass indicator")
set(CPACK_PACKAGE_FILE_NAME vilor3-${PROJECT_VERSION}-win64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The installer's own file name, apart from the zip's (see windows-cpack.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows-cpack.cmake)

# Where a certificate is given, the program is signed once CPack has installed and stripped it,
# before either package takes it in; the installer script signs itself and its uninstaller.
set(CPACK_VILOR_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/steps/sign.sh)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/windows-sign.cmake)

# The installer is the project's own script (NSIS.template.in), per user by default; CPack's
# own asks for administrator rights.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_NSIS_DISPLAY_NAME "ВИЛОР-3")
set(CPACK_NSIS_PACKAGE_NAME "ВИЛОР-3")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/vilor3.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/vilor3.ico)
set(CPACK_VILOR_FINISH_PICTURE ${PROJECT_SOURCE_DIR}/assets/installer.bmp)
# The installer's version resource names the program's copyright, as the program file does.
set(CPACK_VILOR_COPYRIGHT "Copyright (c) 2026 vilor3 authors, MIT License")
include(CPack)
