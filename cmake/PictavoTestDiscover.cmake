# Read by ctest, before it runs anything, from the include file that pictavo_add_test writes
# for each test program. The program lists its tests (--gtest_list_tests, kept in a file until
# the program is rebuilt) and every test suite becomes one ctest entry "<folder>/<Suite>" that
# runs the whole suite in one process: start-up (sandbox, Qt, display) is paid once per suite,
# not once per test. With PICTAVO_TEST_PER_CASE=1 in ctest's environment every test gets an
# entry of its own, "<folder>/<Suite>.<Test>"; suites in PER_CASE_SUITES and programs
# whose label is in PER_CASE_LABELS always do.

# ctest reads this with no policies set; functions keep the ones in force where they are defined.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

set(_pictavo_discover_script "${CMAKE_CURRENT_LIST_FILE}")

# An entry name no earlier program has taken (a gui and an x11 program of one folder may hold
# suites of the same name): a taken name gets "@<program>" and, if need be, a number.
function(_pictavo_claim_test_name name target out)
  set(claimed "${name}")
  set(n 1)
  while(1)
    get_property(taken GLOBAL PROPERTY "pictavo_test_name:${claimed}" SET)
    if(NOT taken)
      break()
    endif()
    set(claimed "${name}@${target}")
    if(n GREATER 1)
      string(APPEND claimed "#${n}")
    endif()
    math(EXPR n "${n} + 1")
  endwhile()
  set_property(GLOBAL PROPERTY "pictavo_test_name:${claimed}" 1)
  set(${out} "${claimed}" PARENT_SCOPE)
endfunction()

# One entry. FILTER selects what the process runs; COUNT is how many tests that is, so the
# entry counts as skipped only when every one of them skipped (ctest's skip match would
# otherwise hide a failure beside a skip).
function(_pictavo_add_entry name filter count disabled)
  _pictavo_claim_test_name("${name}" "${A_TARGET}" name)
  add_test(${name} "${A_TEST_ENV}" ${A_LABEL} "${A_EXECUTABLE}" "--gtest_filter=${filter}"
    ${also_disabled})
  if(count EQUAL 1)
    set(skip "\\[  SKIPPED \\] 1 test, listed below")
  else()
    set(skip "\\[  SKIPPED \\] ${count} tests, listed below")
  endif()
  # Big suites get more time: the base covers ten tests, each further test adds 30 s.
  set(timeout ${A_TIMEOUT})
  if(count GREATER 10)
    math(EXPR timeout "${A_TIMEOUT} + 30 * (${count} - 10)")
  endif()
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY "${A_WORKING_DIRECTORY}"
    SKIP_REGULAR_EXPRESSION "${skip}"
    TIMEOUT ${timeout}
    ${A_PROPERTIES})
  if(disabled)
    set_tests_properties(${name} PROPERTIES DISABLED TRUE)
  endif()
endfunction()

function(pictavo_discovered_tests)
  cmake_parse_arguments(A "" "TARGET;EXECUTABLE;LABEL;PREFIX;TIMEOUT;WORKING_DIRECTORY;LIST_FILE;TEST_ENV"
    "PROPERTIES;PER_CASE_SUITES;PER_CASE_LABELS" ${ARGN})
  if(NOT EXISTS "${A_EXECUTABLE}")
    add_test(${A_TARGET}_NOT_BUILT ${A_TARGET}_NOT_BUILT)
    return()
  endif()

  if(NOT EXISTS "${A_LIST_FILE}" OR NOT "${A_LIST_FILE}" IS_NEWER_THAN "${A_EXECUTABLE}"
     OR NOT "${A_LIST_FILE}" IS_NEWER_THAN "${_pictavo_discover_script}")
    execute_process(
      COMMAND "${A_TEST_ENV}" ${A_LABEL} "${A_EXECUTABLE}" --gtest_list_tests
      WORKING_DIRECTORY "${A_WORKING_DIRECTORY}"
      TIMEOUT 60
      OUTPUT_VARIABLE output
      ERROR_VARIABLE errors
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${A_EXECUTABLE} --gtest_list_tests failed (${result}):\n${output}${errors}")
    endif()
    # Suite lines end in "." and test lines are indented; comments after "#" name the type or
    # value of typed and parameterised tests and may hold any character, so they go first.
    string(REGEX REPLACE "[ \t]*#[^\n]*" "" output "${output}")
    string(REPLACE ";" "" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(names "")
    set(suite "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
        set(suite "${CMAKE_MATCH_1}")
      elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)$")
        string(APPEND names "${suite}.${CMAKE_MATCH_1}\n")
      endif()
    endforeach()
    file(WRITE "${A_LIST_FILE}" "${names}")
  endif()

  set(per_case_all "$ENV{PICTAVO_TEST_PER_CASE}")
  if(per_case_all STREQUAL "0")
    set(per_case_all "")
  endif()
  if(A_LABEL IN_LIST A_PER_CASE_LABELS)
    set(per_case_all 1)
  endif()
  file(STRINGS "${A_LIST_FILE}" tests)

  # Per test: the suites that must, or every suite when asked.
  set(also_disabled --gtest_also_run_disabled_tests)
  set(suites "")
  foreach(test IN LISTS tests)
    string(REGEX REPLACE "\\.[^.]*$" "" suite "${test}")
    string(REGEX REPLACE "^[^.]*\\." "" case "${test}")
    if(per_case_all OR "${A_PREFIX}${suite}" IN_LIST A_PER_CASE_SUITES)
      set(disabled FALSE)
      if(suite MATCHES "(^|/)DISABLED_" OR case MATCHES "^DISABLED_")
        set(disabled TRUE)
      endif()
      _pictavo_add_entry("${A_PREFIX}${test}" "${test}" 1 ${disabled})
    else()
      if(NOT DEFINED count_${suite})
        list(APPEND suites "${suite}")
        set(count_${suite} 0)
      endif()
      if(NOT case MATCHES "^DISABLED_")
        math(EXPR count_${suite} "${count_${suite}} + 1")
      endif()
    endif()
  endforeach()

  # Per suite: disabled tests stay out, as gtest leaves them out of a plain run.
  set(also_disabled "")
  foreach(suite IN LISTS suites)
    set(disabled FALSE)
    if(suite MATCHES "(^|/)DISABLED_" OR "${count_${suite}}" EQUAL 0)
      set(disabled TRUE)
    endif()
    _pictavo_add_entry("${A_PREFIX}${suite}" "${suite}.*" ${count_${suite}} ${disabled})
  endforeach()
endfunction()

cmake_policy(POP)
