# The Debian packages: `./run package` (cpack -G DEB) writes into the build
# folder, one package for each part that cmake/Install.cmake lays out:
#   tavnix_<version>_<arch>.deb          the program, unlha, the library's Qt
#                                        module, the desktop files
#   libunlha32-1_<version>_<arch>.deb    the library, where the dynamic linker
#                                        finds it
#   libunlha32-dev_<version>_<arch>.deb  its header, link, pkg-config file and
#                                        example program
# each with the copyright and the changelog Debian asks for.
include(GNUInstallDirs)

# Manual pages and the changelog go in compressed, as Debian wants them
# (gzip -9n: no name, no time, so the package is the same on every build).
set(TAVNIX_PACKAGING_STAGING ${CMAKE_BINARY_DIR}/packaging-staging)
file(MAKE_DIRECTORY ${TAVNIX_PACKAGING_STAGING})
foreach(source tavnix.1 unlha.1 tavnix-integrate.1 changelog)
  add_custom_command(OUTPUT ${TAVNIX_PACKAGING_STAGING}/${source}.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/${source} > ${TAVNIX_PACKAGING_STAGING}/${source}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${source}
    VERBATIM)
  list(APPEND tavnix_packaging_files ${TAVNIX_PACKAGING_STAGING}/${source}.gz)
endforeach()
# The same pages in Japanese, the program's own language (man -L ja tavnix).
file(MAKE_DIRECTORY ${TAVNIX_PACKAGING_STAGING}/ja)
foreach(page tavnix.1 unlha.1 tavnix-integrate.1)
  add_custom_command(OUTPUT ${TAVNIX_PACKAGING_STAGING}/ja/${page}.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/ja/${page} > ${TAVNIX_PACKAGING_STAGING}/ja/${page}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/ja/${page}
    VERBATIM)
  list(APPEND tavnix_packaging_files ${TAVNIX_PACKAGING_STAGING}/ja/${page}.gz)
  list(APPEND tavnix_japanese_pages ${TAVNIX_PACKAGING_STAGING}/ja/${page}.gz)
endforeach()
add_custom_target(tavnix_packaging_files ALL DEPENDS ${tavnix_packaging_files})

install(FILES ${TAVNIX_PACKAGING_STAGING}/tavnix.1.gz ${TAVNIX_PACKAGING_STAGING}/unlha.1.gz
  ${TAVNIX_PACKAGING_STAGING}/tavnix-integrate.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${tavnix_japanese_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
# Every package has its own folder under share/doc.
foreach(component_package program:tavnix library:libunlha32-1 development:libunlha32-dev)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${TAVNIX_PACKAGING_STAGING}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/list_and_extract.c
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libunlha32-dev/examples COMPONENT development)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavnix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAVNIX developers")
set(CPACK_PACKAGE_CONTACT "TAVNIX developers <tavnix@tavnix.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program library development)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_PROGRAM_DEPENDS library)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs link among themselves is found in the build tree (the
# Depends on libunlha32-1 comes from the components' own dependency).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tavnix)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "desktop companion for LHA archives (.lzh)
TAVNIX lists an LHA archive in a small window, extracts the members
chosen there or the whole archive beside it, and packs files into new
archives, from the file manager's context menu. Its archiver library reads
the archives that LHA tools on MS-DOS, Windows, Unix, Mac and Amiga wrote,
and writes archives that those tools read. The command unlha gives the
library to the shell.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk | fonts-ipafont-gothic")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "lhasa")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libunlha32-1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "library that lists, extracts and packs LHA archives (.lzh)
libunlha32 reads the LHA archives that tools on MS-DOS, Windows, Unix,
Mac and Amiga wrote (-lh0- to -lh7-, -lzs-, -lz5-, -pm0- to -pm2-, header
levels 0 to 3), reads past damage to every intact member, and writes
archives that those tools read. Its C interface runs one command line,
lists members as structures, and follows and stops long work.")
# Its shlibs file tells the packages built against it what to depend on (the
# other packages hold no library with a SONAME); its trigger runs ldconfig.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/libunlha32-1/triggers)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libunlha32-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "library that lists, extracts and packs LHA archives (development files)
The header unlha32.h, the link to build against and the pkg-config file
of libunlha32, with an example program in C that lists an archive
through the structured list and extracts one member.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_ARCHITECTURE_FROM_BUILD ON)
include(CPack)
add_subdirectory(${CMAKE_SOURCE_DIR}/packaging/tests ${CMAKE_BINARY_DIR}/packaging/tests)
