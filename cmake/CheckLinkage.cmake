# Fails when a built file needs what it must not have. Run by ctest:
#   cmake -DTOOL=<nm or readelf> -DFILE=<file> -DFORBIDDEN=<regex> -DWHAT=<text>
#         [-DSOURCES=<a.cpp,b.cpp> | -DEXCEPT=<a.cpp,b.cpp>] [-DBATCHES=<folder>]
#         -P CheckLinkage.cmake
# With nm the file's undefined symbols are searched (a static library asking
# for a function it must not call); with readelf the libraries a program
# loads (a program that must run without them).
#
# SOURCES narrows an nm search to the objects of those sources of the library:
# each source's own object, or in a batched build (BATCHES: the folder of the
# target's batches, cmake/Unity.cmake) the batches that hold them, which must
# hold nothing else (lumi_unity's APART), or a source beside them would count.
# EXCEPT searches every object of the library but those of the sources named
# (the units that ask the operator by their nature), found the same way: a
# batch holding one of them holds nothing else, or a source beside them would
# go unchecked. A source found in no object fails too: a check of nothing, or
# an exception for nothing, would pass.
cmake_minimum_required(VERSION 3.25)
if(TOOL MATCHES "readelf")
  execute_process(COMMAND ${TOOL} -d ${FILE} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
elseif(DEFINED SOURCES OR DEFINED EXCEPT)
  execute_process(COMMAND ${TOOL} -C -A --undefined-only ${FILE} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
else()
  execute_process(COMMAND ${TOOL} -C --undefined-only ${FILE} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
endif()
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} could not read ${FILE}")
endif()

if(DEFINED SOURCES OR DEFINED EXCEPT)
  if(DEFINED EXCEPT)
    set(SOURCES "${EXCEPT}")
  endif()
  string(REPLACE "," ";" SOURCES "${SOURCES}")
  # The archive's members of those sources, each "<member>.o": the members
  # to search, or with EXCEPT the members to leave out.
  set(_objects)
  set(_found)
  if(BATCHES)
    file(GLOB _batches ${BATCHES}/*.cpp)
    foreach(_batch ${_batches})
      file(STRINGS ${_batch} _includes REGEX "^#include ")
      set(_inside)
      set(_outside)
      foreach(_line ${_includes})
        string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" _path "${_line}")
        get_filename_component(_name "${_path}" NAME)
        if(_name IN_LIST SOURCES)
          list(APPEND _inside ${_name})
        else()
          list(APPEND _outside ${_name})
        endif()
      endforeach()
      if(_inside)
        get_filename_component(_batchName ${_batch} NAME)
        if(_outside)
          message(FATAL_ERROR "The batch ${_batchName} holds ${_outside} beside ${_inside}: "
                              "batch the checked sources apart (lumi_unity's APART)")
        endif()
        list(APPEND _objects ${_batchName}.o)
        list(APPEND _found ${_inside})
      endif()
    endforeach()
  else()
    foreach(_source ${SOURCES})
      if(_out MATCHES ":${_source}\\.o:")
        list(APPEND _objects ${_source}.o)
        list(APPEND _found ${_source})
      endif()
    endforeach()
  endif()
  set(_missing ${SOURCES})
  if(_found)
    list(REMOVE_ITEM _missing ${_found})
  endif()
  if(_missing)
    message(FATAL_ERROR "No object of ${FILE} comes from ${_missing}")
  endif()
  # Lines of the members searched: "<file>:<member>:   U <symbol>".
  string(REPLACE ";" "\\;" _out "${_out}")
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_kept "")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCH "^[^:]*:([^:]+\\.o):" _member "${_line}")
    if(NOT _member)
      continue()
    endif()
    if(CMAKE_MATCH_1 IN_LIST _objects)
      set(_named TRUE)
    else()
      set(_named FALSE)
    endif()
    if((DEFINED EXCEPT AND NOT _named) OR (NOT DEFINED EXCEPT AND _named))
      string(APPEND _kept "${_line}\n")
    endif()
  endforeach()
  set(_out "${_kept}")
endif()

string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" _found "${_out}")
if(_found)
  list(REMOVE_DUPLICATES _found)
  string(REPLACE ";" "\n" _found "${_found}")
  message(FATAL_ERROR "${WHAT}:\n${_found}")
endif()
