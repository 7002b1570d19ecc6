# With LUMI_UNITY the sources of a library or test program are compiled in
# batches, each batch one source that includes its members, so that the
# headers of the standard library, Qt and GoogleTest they all include (most of
# what a source costs to compile) are parsed once per batch instead of once
# per source. CI builds so: it builds everything twice (release and
# instrumented) on two cores with a cold cache. Developers' builds leave it
# off, so that a source that forgets an include fails there instead of being
# saved by the batch member before it.
#
# CMake's own unity build includes each member by its absolute path, which
# then reaches __FILE__ (GoogleTest's cases, Qt's messages) and the line
# markers the compiler cache hashes: a clone in another folder would miss
# every batch. The batches here include their members by paths relative to
# the batch source, and are written only when their text changes, so that a
# rebuild recompiles only the batches whose members changed.
#
# Sources of one library or program must not define the same file-local name
# (in an anonymous namespace or static): each such helper has a name of its own.
#
# The libraries that use Qt Widgets only privately (lumi_platform, lumi_core)
# are not batched: a batch links as a whole, so that a program that needs none
# of their widgets (the sample songbook writer) would load Qt Widgets through
# the batch of a source it needs.

set(LUMI_UNITY_BATCH_SIZE 16 CACHE STRING "Sources compiled together in one batch with LUMI_UNITY")

function(lumi_unity target)
  if(NOT LUMI_UNITY)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_members)
  foreach(_s ${_sources})
    if(NOT _s MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${_s})
      set(_s ${_dir}/${_s})
    endif()
    list(APPEND _members ${_s})
  endforeach()
  list(LENGTH _members _count)
  if(_count LESS 2)
    return()
  endif()
  # Batches of nearly equal size, as many as the batch size asks for.
  math(EXPR _batches "(${_count} + ${LUMI_UNITY_BATCH_SIZE} - 1) / ${LUMI_UNITY_BATCH_SIZE}")
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(_index 0)
  set(_batch 0)
  set(_text "")
  set(_batch_files)
  foreach(_s ${_members})
    file(RELATIVE_PATH _rel ${_out} ${_s})
    string(APPEND _text "#include \"${_rel}\"\n")
    math(EXPR _index "${_index} + 1")
    # The end of batch b is member round(count * (b + 1) / batches).
    math(EXPR _end "(${_count} * (${_batch} + 1) + ${_batches} / 2) / ${_batches}")
    if(_index EQUAL _end)
      set(_file ${_out}/${target}_${_batch}.cpp)
      file(CONFIGURE OUTPUT ${_file} CONTENT "${_text}" @ONLY)
      target_sources(${target} PRIVATE ${_file})
      list(APPEND _batch_files ${_file})
      set(_text "")
      math(EXPR _batch "${_batch} + 1")
    endif()
  endforeach()
  set_source_files_properties(${_members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  # A member's file-local class as a base or field of the classes it defines
  # (a test fixture, a key of a table) is no fault in a source that is not a
  # header, which the members are.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${_batch_files} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
                                -Wno-subobject-linkage)
  endif()
endfunction()
