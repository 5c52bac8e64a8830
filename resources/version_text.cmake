# tavnix_version_text(OUT MAJOR MINOR BUILD): the version as the version block
# writes it, the minor number in two digits and the build in four: 1.00.0001.
function(tavnix_zero_padded out value width)
  set(text "${value}")
  string(LENGTH "${text}" length)
  while(length LESS width)
    string(PREPEND text "0")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(tavnix_version_text out major minor build)
  tavnix_zero_padded(minor_text "${minor}" 2)
  tavnix_zero_padded(build_text "${build}" 4)
  set(${out} "${major}.${minor_text}.${build_text}" PARENT_SCOPE)
endfunction()
