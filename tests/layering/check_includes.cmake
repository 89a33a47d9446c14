cmake_minimum_required(VERSION 3.25)
# Fails when a source includes a header of a layer above its own.
#   cmake -DROOT=<source dir> -P check_includes.cmake
#
# The layers from the bottom up. Each may include its own headers and those of the layers
# it lists; platform/<back end>/ sees the platform core and itself only.
set(ALLOWED_platform          platform)
set(ALLOWED_platform/gdi      platform platform/gdi)
set(ALLOWED_state             platform platform/gdi state)
set(ALLOWED_pieces            platform platform/gdi state pieces)
# The solver sees the pieces only; the game's commands and the import tool use it.
set(ALLOWED_solver            platform platform/gdi state pieces solver)
set(ALLOWED_pictures          platform platform/gdi state pieces solver pictures)
set(ALLOWED_render            platform platform/gdi state pieces solver pictures render)
set(ALLOWED_dialogs           platform platform/gdi state pieces solver pictures render dialogs)
set(ALLOWED_game              platform platform/gdi state pieces solver pictures render dialogs game)
# QUILTORA.h: every layer of the game in one include, for the shell and what stands above it.
set(ALLOWED_QUILTORA.h        platform platform/gdi state pieces solver pictures render dialogs game shell)
set(ALLOWED_shell             platform platform/gdi state pieces solver pictures render dialogs game QUILTORA.h shell)
set(ALLOWED_app               platform platform/desktop platform/web QUILTORA.h shell)
set(ALLOWED_importer          platform platform/gdi platform/desktop QUILTORA.h state pieces solver pictures importer)
set(LAYERS platform state pieces solver pictures render dialogs game shell app importer)

# The layer a path (a source's, or an include's) belongs to.
function(layer_of path out)
  if(path STREQUAL "QUILTORA_IDS.h")
    set(${out} state PARENT_SCOPE)  # the menu command numbers: below every game folder
  elseif(path MATCHES "^QUILTORA[A-Z_]*\\.h$")
    set(${out} QUILTORA.h PARENT_SCOPE)
  elseif(path MATCHES "^platform/([A-Za-z0-9_]+)/")
    set(${out} platform/${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^([A-Za-z0-9_]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB files RELATIVE ${ROOT} ${ROOT}/QUILTORA*.h)
foreach(layer ${LAYERS})
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(APPEND files ${found})
endforeach()

set(faults 0)
foreach(file ${files})
  layer_of(${file} own)
  if(NOT DEFINED ALLOWED_${own})
    set(ALLOWED_${own} platform ${own})  # a back end: the core and itself
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    layer_of(${header} theirs)
    if(theirs STREQUAL "" OR theirs STREQUAL own)
      continue()  # a header beside the source, or of its own layer
    endif()
    if(NOT theirs IN_LIST ALLOWED_${own})
      message(SEND_ERROR "${file} (${own}) includes ${header} (${theirs}), a layer it must not see")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
list(LENGTH files checked)
if(faults)
  message(FATAL_ERROR "${faults} include(s) run against the layers")
endif()
message(STATUS "${checked} files include only their own layer and those below")
