# Fails when a built file needs what it must not have. Run by ctest:
#   cmake -DTOOL=<nm or readelf> -DFILE=<file> -DFORBIDDEN=<regex> -DWHAT=<text> -P CheckLinkage.cmake
# With nm the file's undefined symbols are searched (a static library asking
# for a function it must not call); with readelf the libraries a program
# loads (a program that must run without them).
if(TOOL MATCHES "readelf")
  execute_process(COMMAND ${TOOL} -d ${FILE} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
else()
  execute_process(COMMAND ${TOOL} -C --undefined-only ${FILE} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
endif()
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} could not read ${FILE}")
endif()
string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" _found "${_out}")
if(_found)
  list(REMOVE_DUPLICATES _found)
  string(REPLACE ";" "\n" _found "${_found}")
  message(FATAL_ERROR "${WHAT}:\n${_found}")
endif()
