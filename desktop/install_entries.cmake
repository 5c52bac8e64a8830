# Runs at install time (cmake/Install.cmake): writes the desktop entries with
# the installed program's full path and installs them into share/applications.
# Set by the caller: TAVNIX_DESKTOP_SOURCE (this folder), TAVNIX_DESKTOP_STAGING
# (a folder in the build tree for the written entries).
cmake_policy(VERSION 3.25)

# The MIME types that .lzh files carry: shared-mime-info calls them
# application/x-lha, with application/x-lzh-compressed as an alias.
set(lzh_types "application/x-lha;application/x-lzh-compressed;")

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/bin/tavnix")
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "The install prefix contains a line break; desktop entries cannot name it: ${prefix}")
endif()

# The Exec key's rules: an argument with reserved characters goes in double
# quotes, where \ " ` $ take a backslash; % doubles; and the value as a whole
# is a string, whose backslashes double once more.
if(program MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  set(exec "${program}")
else()
  string(REPLACE "\\" "\\\\" exec "${program}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\\" "\\\\" try_exec "${program}")

set(written "")
foreach(entry tavnix tavnix-extract tavnix-pack)
  file(READ "${TAVNIX_DESKTOP_SOURCE}/${entry}.desktop.in" text)
  string(REPLACE "@TAVNIX_EXEC@" "${exec}" text "${text}")
  string(REPLACE "@TAVNIX_TRY_EXEC@" "${try_exec}" text "${text}")
  string(REPLACE "@TAVNIX_LZH_TYPES@" "${lzh_types}" text "${text}")
  file(WRITE "${TAVNIX_DESKTOP_STAGING}/${entry}.desktop" "${text}")
  list(APPEND written "${TAVNIX_DESKTOP_STAGING}/${entry}.desktop")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES ${written})

# Desktops find the MIME types an entry opens through the folder's cache. A
# staged install (DESTDIR) leaves that to the package's own triggers.
find_program(TAVNIX_UPDATE_DESKTOP_DATABASE update-desktop-database)
if(TAVNIX_UPDATE_DESKTOP_DATABASE AND "$ENV{DESTDIR}" STREQUAL "")
  execute_process(COMMAND "${TAVNIX_UPDATE_DESKTOP_DATABASE}" "${CMAKE_INSTALL_PREFIX}/share/applications"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(WARNING "update-desktop-database failed; .lzh files may not offer TAVNIX until it runs: ${errors}")
  endif()
endif()
