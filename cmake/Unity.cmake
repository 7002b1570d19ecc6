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
# Nor may a source leave a `using namespace` or a macro of its own at file
# scope for the sources batched after it. The ctest entry
# build.Batches.SourcesDoNotClash (scripts/check-batch-names.py) names both
# files of a clash in every build, batched or not.
#
# The libraries that use Qt Widgets only privately (lumi_platform, lumi_core)
# are not batched: a batch links as a whole, so that a program that needs none
# of their widgets (the sample songbook writer) would load Qt Widgets through
# the batch of a source it needs.

set(LUMI_UNITY_BATCH_SIZE 32 CACHE STRING "Sources compiled together in one batch with LUMI_UNITY, on average")

# Each batched target's sources, one list per target, written whether or not
# the build is batched: scripts/check-batch-names.py reads them (a ctest entry)
# so that a developer's build meets a clash before CI's batched one does.
set(LUMI_UNITY_LISTS ${CMAKE_BINARY_DIR}/unity-sources)
file(REMOVE_RECURSE ${LUMI_UNITY_LISTS})

# The cut of one group of a target's sorted sources into batches, each batch
# its members joined by "|", in `out`.
function(_lumi_unity_cut out dir)
  set(_members ${ARGN})
  # A batch ends after a member whose name hashes to a multiple of the
  # modulus (at least _min members in, at most _max), so that a source added
  # or removed changes only the batch it falls into, as the pieces of a file
  # cut where its content says stay the same around an edit. Batches cut by
  # position would all shift: a new source would bring together two sources
  # that never met, breaking CI in files nobody touched.
  math(EXPR _min "${LUMI_UNITY_BATCH_SIZE} / 4")
  if(_min LESS 2)
    set(_min 2)
  endif()
  math(EXPR _modulus "${LUMI_UNITY_BATCH_SIZE} - ${_min}")
  if(_modulus LESS 1)
    set(_modulus 1)
  endif()
  math(EXPR _max "${LUMI_UNITY_BATCH_SIZE} * 2")
  set(_batches)
  set(_batch)
  foreach(_s ${_members})
    list(APPEND _batch ${_s})
    list(LENGTH _batch _size)
    file(RELATIVE_PATH _rel ${dir} ${_s})
    string(MD5 _hash "${_rel}")
    string(SUBSTRING "${_hash}" 0 6 _hash)
    math(EXPR _cut "0x${_hash} % ${_modulus}")
    if((_cut EQUAL 0 AND NOT _size LESS _min) OR NOT _size LESS _max)
      list(JOIN _batch "|" _joined)
      list(APPEND _batches "${_joined}")
      set(_batch)
    endif()
  endforeach()
  # A few members left at the end join the last batch.
  list(LENGTH _batch _size)
  list(LENGTH _batches _cuts)
  if(_size GREATER 0)
    list(JOIN _batch "|" _joined)
    if(_size LESS _min AND _cuts GREATER 0)
      list(POP_BACK _batches _last)
      set(_joined "${_last}|${_joined}")
    endif()
    list(APPEND _batches "${_joined}")
  endif()
  set(${out} "${_batches}" PARENT_SCOPE)
endfunction()

# lumi_unity(<target> [APART <source>...]...): the sources named after each
# APART (relative to the folder the target is defined in) are batched among
# themselves only, so that a check of objects (tests/CMakeLists.txt) that
# searches them, or leaves them out, meets them and nothing else. The target's
# LUMI_UNITY_BATCHES names the folder of its batches when it is batched.
function(lumi_unity target)
  # The groups, each its members joined by "|".
  set(_groups)
  set(_group)
  set(_grouping FALSE)
  foreach(_arg ${ARGN} APART)
    if(_arg STREQUAL "APART")
      if(_grouping)
        list(JOIN _group "|" _joined)
        list(APPEND _groups "${_joined}")
      endif()
      set(_group)
      set(_grouping TRUE)
    elseif(NOT _grouping)
      message(FATAL_ERROR "lumi_unity(${target}): ${_arg} is not after an APART")
    else()
      list(APPEND _group ${_arg})
    endif()
  endforeach()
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
  list(SORT _members)
  list(JOIN _members "\n" _listing)
  file(WRITE ${LUMI_UNITY_LISTS}/${target}.txt "${_listing}\n")
  if(NOT LUMI_UNITY)
    return()
  endif()
  list(LENGTH _members _count)
  if(_count LESS 2)
    return()
  endif()
  set(_rest ${_members})
  set(_batches)
  foreach(_joined ${_groups})
    string(REPLACE "|" ";" _group "${_joined}")
    set(_apart)
    foreach(_s ${_group})
      if(NOT "${_dir}/${_s}" IN_LIST _rest)
        message(FATAL_ERROR "lumi_unity(${target}): ${_s} is not one of its sources, or is in two groups")
      endif()
      list(APPEND _apart ${_dir}/${_s})
    endforeach()
    list(REMOVE_ITEM _rest ${_apart})
    _lumi_unity_cut(_cut ${_dir} ${_apart})
    list(APPEND _batches ${_cut})
  endforeach()
  _lumi_unity_cut(_others ${_dir} ${_rest})
  list(APPEND _batches ${_others})
  # Each batch is a source in a folder of the target's own, named after its
  # first member, so that a batch keeps its name while another one changes.
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set_property(TARGET ${target} PROPERTY LUMI_UNITY_BATCHES ${_out})
  set(_batch_files)
  foreach(_joined ${_batches})
    string(REPLACE "|" ";" _batch "${_joined}")
    list(GET _batch 0 _first)
    file(RELATIVE_PATH _name ${_dir} ${_first})
    string(REGEX REPLACE "\\.cpp$" "" _name "${_name}")
    string(REPLACE "/" "_" _name "${_name}")
    set(_file ${_out}/${_name}.cpp)
    set(_text "")
    foreach(_s ${_batch})
      file(RELATIVE_PATH _rel ${_out} ${_s})
      string(APPEND _text "#include \"${_rel}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${_file} CONTENT "${_text}" @ONLY)
    target_sources(${target} PRIVATE ${_file})
    list(APPEND _batch_files ${_file})
  endforeach()
  # Batches of an earlier cut would only confuse whoever looks for one.
  file(GLOB _stale ${_out}/*.cpp)
  list(REMOVE_ITEM _stale ${_batch_files})
  if(_stale)
    file(REMOVE ${_stale})
  endif()
  set_source_files_properties(${_members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  # A member's file-local class as a base or field of the classes it defines
  # (a test fixture, a key of a table) is no fault in a source that is not a
  # header, which the members are.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${_batch_files} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
                                -Wno-subobject-linkage)
  endif()
endfunction()
