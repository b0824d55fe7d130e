# SPDX-License-Identifier: MIT
# The page's folder: the page beside the program's js, wasm and preloaded pictures.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/app/index.html COPYONLY)
