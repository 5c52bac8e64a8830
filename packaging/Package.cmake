# The Debian package: `./run package` (cpack -G DEB) writes
# tavnix_<version>_<arch>.deb into the build folder. It installs under /usr
# what `cmake --install` lays out (cmake/Install.cmake), with the manual
# pages, the copyright and the changelog Debian asks for.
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
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TAVNIX_PACKAGING_STAGING}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavnix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAVNIX developers")
set(CPACK_PACKAGE_CONTACT "TAVNIX developers <tavnix@tavnix.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion for LHA archives (.lzh)")
set(CPACK_PACKAGE_DESCRIPTION "TAVNIX lists an LHA archive in a small window, extracts the members
chosen there or the whole archive beside it, and packs files into new
archives, from the file manager's context menu. Its archiver library reads
the archives that LHA tools on MS-DOS, Windows, Unix, Mac and Amiga wrote,
and writes archives that those tools read. The command unlha gives the
library to the shell.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Its libraries are private (found beside the programs), so no ldconfig.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The libraries beside the programs are the package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk | fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "lhasa")
set(CPACK_STRIP_FILES ON)
include(CPack)
add_subdirectory(${CMAKE_SOURCE_DIR}/packaging/tests ${CMAKE_BINARY_DIR}/packaging/tests)
