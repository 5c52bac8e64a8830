# Runs at install time (cmake/Install.cmake): writes unlha32.pc with the
# prefix being installed under and installs it in LIBDIR/pkgconfig.
# Set by the caller: TAVNIX_PC_TEMPLATE, TAVNIX_PC_STAGING, TAVNIX_PC_LIBDIR,
# TAVNIX_PC_INCLUDEDIR, TAVNIX_PC_VERSION.
cmake_policy(VERSION 3.25)
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(prefix MATCHES "[\n\r]")
  message(FATAL_ERROR "The install prefix contains a line break; a pkg-config file cannot name it: ${prefix}")
endif()
# pkg-config splits its flags as a shell does, and a shell reads them again:
# every other character of the prefix takes a backslash. pkg-config gives a
# $ back bare whatever comes before it, so a prefix with one cannot be named.
if(prefix MATCHES "[$]")
  message(WARNING "The install prefix contains a $, which pkg-config's flags cannot carry: "
    "unlha32.pc is written, but builds against it must name the folders themselves: ${prefix}")
endif()
if(NOT prefix MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  string(REGEX REPLACE "([^A-Za-z0-9/._+,:@=-])" "\\\\\\1" prefix "${prefix}")
endif()
file(READ "${TAVNIX_PC_TEMPLATE}" text)
string(REPLACE "@PREFIX@" "${prefix}" text "${text}")
string(REPLACE "@LIBDIR@" "${TAVNIX_PC_LIBDIR}" text "${text}")
string(REPLACE "@INCLUDEDIR@" "${TAVNIX_PC_INCLUDEDIR}" text "${text}")
string(REPLACE "@VERSION@" "${TAVNIX_PC_VERSION}" text "${text}")
file(WRITE "${TAVNIX_PC_STAGING}/unlha32.pc" "${text}")
file(INSTALL "${TAVNIX_PC_STAGING}/unlha32.pc" DESTINATION "${CMAKE_INSTALL_PREFIX}/${TAVNIX_PC_LIBDIR}/pkgconfig")
