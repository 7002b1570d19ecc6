# Read by ctest when it starts (a TEST_INCLUDE_FILES script): one ctest entry
# per GoogleTest suite of a test program, named "<prefix>.<suite>", which runs
# the program with --gtest_filter=<suite>.*. A process (and an application
# object) per suite instead of per case keeps what the program's start costs
# small beside what its cases do, and the output of a failing entry still
# names its case ("[  FAILED  ] <suite>.<case>").
#
# The caller sets LUMI_PROGRAM, LUMI_PREFIX, LUMI_LABELS, LUMI_ENVIRONMENT,
# LUMI_LIST_FILE (where the listing is kept), LUMI_WORKING_DIR and LUMI_CMAKE.
# The program is listed (--gtest_list_tests) only when it is newer than the
# kept listing, in the environment ctest runs in: the instrumented programs
# list their cases under the sanitizer options of the run.

if(NOT EXISTS "${LUMI_PROGRAM}")
  add_test("${LUMI_PREFIX}.NOT_BUILT" "${LUMI_PROGRAM}")
  set_tests_properties("${LUMI_PREFIX}.NOT_BUILT" PROPERTIES LABELS "${LUMI_LABELS}")
  return()
endif()

if(NOT EXISTS "${LUMI_LIST_FILE}" OR "${LUMI_PROGRAM}" IS_NEWER_THAN "${LUMI_LIST_FILE}")
  # The listing starts the program's application object too: it gets the
  # environment the cases get.
  execute_process(COMMAND "${LUMI_CMAKE}" -E env ${LUMI_ENVIRONMENT} "${LUMI_PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${LUMI_WORKING_DIR}"
                  TIMEOUT 120
                  OUTPUT_VARIABLE _listing
                  ERROR_VARIABLE _errors
                  RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Listing the cases of ${LUMI_PROGRAM} failed (${_result}):\n${_listing}\n${_errors}")
  endif()
  file(WRITE "${LUMI_LIST_FILE}" "${_listing}")
endif()

# A suite is a line at the start ("Suite." or "Prefix/Suite.  # TypeParam = …"),
# its cases the indented lines under it. Case lines are only counted: a suite's
# entry runs them all, so what their parameters print never reaches a name.
file(READ "${LUMI_LIST_FILE}" _listing)
string(REGEX REPLACE " +#[^\n]*" "" _listing "${_listing}")
string(REPLACE ";" "" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
set(_entries 0)
set(_suite)
macro(_lumi_add_suite)
  if(_suite)
    set(_entry "${LUMI_PREFIX}.${_suite}")
    add_test("${_entry}" "${LUMI_PROGRAM}" "--gtest_filter=${_suite}.*")
    # A case may take minutes under the sanitizers on a loaded machine.
    math(EXPR _timeout "300 + ${_cases} * 60")
    # While ctest knows no times of its own, the suites with more cases start
    # first; afterwards the times of the last run decide.
    set_tests_properties("${_entry}" PROPERTIES COST ${_cases} TIMEOUT ${_timeout}
                         WORKING_DIRECTORY "${LUMI_WORKING_DIR}" LABELS "${LUMI_LABELS}"
                         ENVIRONMENT "${LUMI_ENVIRONMENT}")
    if(_suite MATCHES "^DISABLED_")
      set_tests_properties("${_entry}" PROPERTIES DISABLED TRUE)
    endif()
    math(EXPR _entries "${_entries} + 1")
  endif()
endmacro()
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^[A-Za-z_]")
    _lumi_add_suite()
    string(REGEX REPLACE "\\.$" "" _suite "${_line}")
    set(_cases 0)
  elseif(_line MATCHES "^  [A-Za-z_]" AND _suite)
    math(EXPR _cases "${_cases} + 1")
  endif()
endforeach()
_lumi_add_suite()
if(_entries EQUAL 0)
  message(FATAL_ERROR "${LUMI_PROGRAM} lists no cases (kept in ${LUMI_LIST_FILE})")
endif()
