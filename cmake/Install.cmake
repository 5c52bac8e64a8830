# Install rules: `cmake --install BUILD --prefix PREFIX` puts TAVNIX on a
# system, and nothing from the build tree is needed afterwards.
#
#   PREFIX/lib/tavnix/       tavnix, libunlha32.so (and its Qt module
#                            libunlha32_ui.so), unlha, tavnix-help, tavnix.HLP
#   PREFIX/bin/tavnix, unlha symbolic links into lib/tavnix
#   PREFIX/share/applications/   the desktop entries
#   PREFIX/share/icons/hicolor/32x32/apps/tavnix.png, PREFIX/share/pixmaps/tavnix.png
#
# Everything sits together in lib/tavnix because tavnix looks for its archiver
# library, its help viewer and its help file beside its own real path; the
# links in bin resolve to it. unlha finds the library through its $ORIGIN
# run path.
set(TAVNIX_INSTALL_DIR lib/tavnix)

install(TARGETS unlha32 unlha
  RUNTIME DESTINATION ${TAVNIX_INSTALL_DIR}
  LIBRARY DESTINATION ${TAVNIX_INSTALL_DIR})

# The links in bin, made in the build tree and installed as links.
set(TAVNIX_INSTALL_STAGING ${CMAKE_BINARY_DIR}/install-staging)
set(tavnix_linked_programs unlha)
if(TARGET tavnix)
  list(APPEND tavnix_linked_programs tavnix)
endif()
foreach(program IN LISTS tavnix_linked_programs)
  file(MAKE_DIRECTORY ${TAVNIX_INSTALL_STAGING}/bin)
  file(CREATE_LINK ../${TAVNIX_INSTALL_DIR}/${program} ${TAVNIX_INSTALL_STAGING}/bin/${program} SYMBOLIC)
  install(FILES ${TAVNIX_INSTALL_STAGING}/bin/${program} DESTINATION bin)
endforeach()

if(TARGET tavnix)
  # The library loads its Qt module from its own folder.
  install(TARGETS unlha32_ui_module LIBRARY DESTINATION ${TAVNIX_INSTALL_DIR})
  install(TARGETS tavnix tavnix-help RUNTIME DESTINATION ${TAVNIX_INSTALL_DIR})
  install(FILES ${CMAKE_BINARY_DIR}/bin/tavnix.HLP DESTINATION ${TAVNIX_INSTALL_DIR})

  install(FILES ${TAVNIX_ICON_PNG} DESTINATION share/icons/hicolor/32x32/apps)
  install(FILES ${TAVNIX_ICON_PNG} DESTINATION share/pixmaps)

  # The desktop entries name the installed program by its full path, which is
  # known only when installing: desktop/install_entries.cmake writes them then.
  install(CODE "set(TAVNIX_DESKTOP_SOURCE \"${CMAKE_SOURCE_DIR}/desktop\")
set(TAVNIX_DESKTOP_STAGING \"${TAVNIX_INSTALL_STAGING}/applications\")")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/desktop/install_entries.cmake)

  add_subdirectory(${CMAKE_SOURCE_DIR}/desktop ${CMAKE_BINARY_DIR}/desktop)
endif()
