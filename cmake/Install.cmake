# Install rules: `cmake --install BUILD --prefix PREFIX` puts TAVNIX on a
# system, and nothing from the build tree is needed afterwards. Three parts,
# which the Debian packages follow (packaging/Package.cmake):
#
# library (libunlha32-1):
#   PREFIX/LIBDIR/libunlha32.so.1       the archiver library, where the dynamic
#                                       linker finds it under /usr
# development (libunlha32-dev):
#   PREFIX/include/unlha32.h, PREFIX/LIBDIR/libunlha32.so (the link to build
#   against), PREFIX/LIBDIR/pkgconfig/unlha32.pc, the example program
# program (tavnix):
#   PREFIX/lib/tavnix/       tavnix, unlha, tavnix-help, tavnix.HLP
#   PREFIX/LIBDIR/unlha32/libunlha32_ui.so   the library's Qt module (its
#                            dialogs and progress window), found beside the
#                            library
#   PREFIX/bin/tavnix, unlha symbolic links into lib/tavnix
#   PREFIX/share/applications/   the desktop entries
#   PREFIX/share/icons/hicolor/32x32/apps/tavnix.png, PREFIX/share/pixmaps/tavnix.png
#
# tavnix looks for its help viewer and help file beside its own real path,
# and for its archiver library there first, then in LIBDIR as seen from
# there, then through the system's search (archiver/archiver_library.cpp);
# unlha, which links the library, carries the same way as its run path. So an
# install under any prefix finds its own library.
# LIBDIR is the system's multiarch folder (CMakeLists.txt).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)

install(TARGETS unlha32
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development)
install(FILES ${CMAKE_SOURCE_DIR}/unlha32/api/unlha32.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
# The pkg-config file names the prefix it is installed under, known only
# when installing.
install(CODE "set(TAVNIX_PC_TEMPLATE \"${CMAKE_SOURCE_DIR}/unlha32/api/unlha32.pc.in\")
set(TAVNIX_PC_STAGING \"${CMAKE_BINARY_DIR}/install-staging/pkgconfig\")
set(TAVNIX_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
set(TAVNIX_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
set(TAVNIX_PC_VERSION \"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}\")"
  COMPONENT development)
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install_pkg_config.cmake COMPONENT development)

install(TARGETS unlha RUNTIME DESTINATION ${TAVNIX_INSTALL_DIR})
set_property(TARGET unlha APPEND PROPERTY INSTALL_RPATH "$ORIGIN/${TAVNIX_PROGRAMS_TO_LIBDIR}")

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
  # The library loads its Qt module from a folder beside it.
  install(TARGETS unlha32_ui_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/unlha32)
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
