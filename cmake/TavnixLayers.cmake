# tavnix_layer(TARGET FOLDER [SEES path...] [READS path...])
# The target's include root holds its own folder, as a link into the source
# tree, and the paths it SEES (part of its interface, as a header it
# includes in its own headers) or READS (in its sources only) without
# linking them: a header of a module it loads at run time. The roots of the
# targets it links come with them. So a target sees only its own headers and
# its dependencies': a header that includes a layer above its own does not
# compile.
function(tavnix_layer target folder)
  cmake_parse_arguments(L "" "" "SEES;READS" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  tavnix_layer_links(${root} ${folder} ${L_SEES})
  target_include_directories(${target} ${scope} ${root})
  if(L_READS)
    tavnix_layer_links(${root}-private ${L_READS})
    target_include_directories(${target} PRIVATE ${root}-private)
  endif()
endfunction()

# Links each path of the source tree into `root` at the same place.
function(tavnix_layer_links root)
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${path})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
endfunction()
