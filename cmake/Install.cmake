# What `cmake --install` puts where. The program looks for its own files
# ("history.txt", later "fonts/" and the help) in the folder of its
# executable, so the executable and everything of bundle/ share one program
# folder, LUMI_INSTALL_PROGRAM_DIR; the command in the binary folder is a
# relative link to it, which keeps the tree working under any prefix (the
# program resolves the link to find its folder). The desktop entry and the
# icons go where desktops look for them.
include(GNUInstallDirs)

set(LUMI_INSTALL_PROGRAM_DIR "lib/lumiscript" CACHE STRING
    "Folder (relative to the prefix) holding the executable and the files it finds beside itself")

# The files of bundle/ lie beside the built executable too, so that the
# program started from the build tree (and `make run`) finds them.
file(GLOB_RECURSE LUMI_BUNDLE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/bundle ${CMAKE_SOURCE_DIR}/bundle/*)
set(_bundle_copies)
foreach(_file IN LISTS LUMI_BUNDLE_FILES)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${_file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bundle/${_file} ${CMAKE_BINARY_DIR}/${_file}
                     DEPENDS ${CMAKE_SOURCE_DIR}/bundle/${_file})
  list(APPEND _bundle_copies ${CMAKE_BINARY_DIR}/${_file})
endforeach()
add_custom_target(lumiscript_bundle ALL DEPENDS ${_bundle_copies})

# The icon, drawn by a small program of our own at build time.
add_executable(lumiscript_icon desktop/MakeIcon.cpp)
target_compile_options(lumiscript_icon PRIVATE ${LUMI_WARNINGS})
target_link_libraries(lumiscript_icon PRIVATE Qt6::Gui)
set(_icon_files ${CMAKE_BINARY_DIR}/icons/hicolor/scalable/apps/lumiscript.svg)
foreach(_size 16 22 24 32 48 64 128 256)
  list(APPEND _icon_files ${CMAKE_BINARY_DIR}/icons/hicolor/${_size}x${_size}/apps/lumiscript.png)
endforeach()
add_custom_command(OUTPUT ${_icon_files}
                   COMMAND lumiscript_icon ${CMAKE_BINARY_DIR}/icons
                   DEPENDS lumiscript_icon
                   COMMENT "Drawing the program icon")
add_custom_target(lumiscript_icons ALL DEPENDS ${_icon_files})

install(TARGETS lumiscript RUNTIME DESTINATION ${LUMI_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/bundle/ DESTINATION ${LUMI_INSTALL_PROGRAM_DIR})
file(RELATIVE_PATH _link_target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${LUMI_INSTALL_PROGRAM_DIR}/lumiscript)
install(CODE "
  set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${_bin}\")
  file(REMOVE \"\${_bin}/lumiscript\")
  message(STATUS \"Installing: \${_bin}/lumiscript -> ${_link_target}\")
  file(CREATE_LINK \"${_link_target}\" \"\${_bin}/lumiscript\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/desktop/lumiscript.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
