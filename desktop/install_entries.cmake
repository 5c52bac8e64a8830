# Runs at install time (cmake/Install.cmake): writes the desktop entries, the
# file managers' actions and tavnix-integrate with the installed program's
# full path, and installs them under share/ and bin/.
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

# Nemo splits its Exec line as a shell would: single quotes where needed.
if(program MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  set(shell_exec "${program}")
else()
  string(REPLACE "'" "'\\''" shell_exec "${program}")
  set(shell_exec "'${shell_exec}'")
endif()

# Fills in one template; returns the written file's path in `out`.
function(write_from_template template target out)
  file(READ "${TAVNIX_DESKTOP_SOURCE}/${template}" text)
  string(REPLACE "@TAVNIX_EXEC@" "${exec}" text "${text}")
  string(REPLACE "@TAVNIX_TRY_EXEC@" "${try_exec}" text "${text}")
  string(REPLACE "@TAVNIX_SHELL_EXEC@" "${shell_exec}" text "${text}")
  string(REPLACE "@TAVNIX_PROGRAM@" "${program}" text "${text}")
  string(REPLACE "@TAVNIX_LZH_TYPES@" "${lzh_types}" text "${text}")
  file(WRITE "${TAVNIX_DESKTOP_STAGING}/${target}" "${text}")
  set(${out} "${TAVNIX_DESKTOP_STAGING}/${target}" PARENT_SCOPE)
endfunction()

# The applications: only tavnix.desktop claims the .lzh types, so it is what
# opens an archive; the other two are launchable by name and claim nothing.
set(written "")
foreach(entry tavnix tavnix-extract tavnix-pack)
  write_from_template(${entry}.desktop.in applications/${entry}.desktop path)
  list(APPEND written "${path}")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES ${written})

# The file managers' own actions: KDE's service menus and Nemo's actions.
write_from_template(tavnix-servicemenu.desktop.in servicemenus/tavnix-extract-here.desktop extract_menu)
write_from_template(tavnix-pack-servicemenu.desktop.in servicemenus/tavnix-pack.desktop pack_menu)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/kio/servicemenus" TYPE FILE FILES "${extract_menu}" "${pack_menu}")
write_from_template(tavnix-extract.nemo_action.in nemo/tavnix-extract.nemo_action extract_action)
write_from_template(tavnix-pack.nemo_action.in nemo/tavnix-pack.nemo_action pack_action)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/nemo/actions" TYPE FILE FILES "${extract_action}" "${pack_action}")

# For the file managers that read actions only from the user's folders.
write_from_template(tavnix-integrate.in bin/tavnix-integrate integrate)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE PROGRAM FILES "${integrate}")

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
