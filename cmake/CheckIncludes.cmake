# Fails when a source of a folder includes a header it must not see. Run by ctest:
#   cmake -DFOLDER=<folder> -DFORBIDDEN=<regex> [-DALLOWED=<a.h,b.h>] -DWHAT=<text> -P CheckIncludes.cmake
# Every .h and .cpp under FOLDER (its subfolders too) is read; an #include
# whose path matches FORBIDDEN fails unless the header's file name is one of
# ALLOWED (by name, so that an allowed header may move inside its folder). A
# folder without sources fails too: a check of nothing would pass.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE _sources ${FOLDER}/*.h ${FOLDER}/*.cpp)
if(NOT _sources)
  message(FATAL_ERROR "No source in ${FOLDER}")
endif()
string(REPLACE "," ";" ALLOWED "${ALLOWED}")

set(_found "")
foreach(_source ${_sources})
  file(STRINGS ${_source} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line ${_includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" _path "${_line}")
    if(NOT _path MATCHES "${FORBIDDEN}")
      continue()
    endif()
    get_filename_component(_name "${_path}" NAME)
    if(NOT _name IN_LIST ALLOWED)
      file(RELATIVE_PATH _shown ${FOLDER} ${_source})
      string(APPEND _found "${_shown}: ${_path}\n")
    endif()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "${WHAT}:\n${_found}")
endif()
