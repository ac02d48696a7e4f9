# Sanitized builds report leaks at exit. Leaks of system libraries (fontconfig, D-Bus, ...)
# with no frame of ours are suppressed by library name in one file, which scripts/fuzz uses
# too; every other leak still fails the test.
set(PICTAVO_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
set(PICTAVO_TEST_ENVIRONMENT)
if(PICTAVO_SANITIZE OR PICTAVO_FUZZ)
  # GCC 12's leak checker also tracks the dynamic thread-local blocks that __tls_get_addr hands
  # out, and its tracer crashes at exit on one that is no longer valid (files/SaveSequence).
  # Those blocks come from the heap, so what they point to is still reached without that.
  set(PICTAVO_TEST_ENVIRONMENT ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PICTAVO_LSAN_SUPPRESSIONS}:print_suppressions=0:intercept_tls_get_addr=0")
endif()

# Suites that run one process per test even when the others are grouped by suite, each with
# the reason ("<folder>/<Suite>"). Keep it short: a suite that fails grouped but passes alone
# leaks state from one test into the next, which its fixture should clean up.
set(PICTAVO_TEST_PER_CASE_SUITES
  # each case asks for the printer before this process has loaded the print stack
  platform/ui/PrinterQuery platform/ui/Helpers/PrinterQueryUnanswered)
set(PICTAVO_TEST_PER_CASE_LABELS)

# pictavo_add_test(<target> FOLDER <folder> LABEL <unit|gui|x11|net|media>
#                  SOURCES ... [LIBS ...] [TIMEOUT s])
# One test executable per library's tests/ folder. Each test suite is one ctest entry
# "<folder>/<Suite>" (cmake/PictavoTestDiscover.cmake finds them when ctest starts), run in one
# process through scripts/test-env, which gives it its own temporary HOME, XDG folders, TMPDIR
# and a fixed locale, and sets up the display its label asks for. TIMEOUT is for a suite of up
# to ten tests; bigger suites get more.
function(pictavo_add_test target)
  cmake_parse_arguments(A "" "FOLDER;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE pictavo_options ${A_LIBS})
  if(NOT A_LIBS MATCHES "gtest_main|pictavo_gui_test_main|pictavo_test_main")
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  set(props LABELS ${A_LABEL} ${PICTAVO_TEST_ENVIRONMENT})
  if(A_LABEL STREQUAL "media" OR A_LABEL STREQUAL "gui")
    # GStreamer keeps its plugin registry in the per-process cache folder: one file for the run
    # scans the plugins once, not once per suite.
    list(APPEND props ENVIRONMENT_MODIFICATION "GST_REGISTRY=set:${CMAKE_BINARY_DIR}/gstreamer-registry.bin")
  endif()
  if(A_LABEL STREQUAL "x11")
    list(APPEND props RESOURCE_LOCK x11display)
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"include([==[${PROJECT_SOURCE_DIR}/cmake/PictavoTestDiscover.cmake]==])
pictavo_discovered_tests(
  TARGET ${target}
  EXECUTABLE [==[$<TARGET_FILE:${target}>]==]
  LABEL ${A_LABEL}
  PREFIX [==[${A_FOLDER}/]==]
  TIMEOUT ${A_TIMEOUT}
  WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
  LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.txt]==]
  TEST_ENV [==[${PROJECT_SOURCE_DIR}/scripts/test-env]==]
  PROPERTIES [==[${props}]==]
  PER_CASE_SUITES [==[${PICTAVO_TEST_PER_CASE_SUITES}]==]
  PER_CASE_LABELS [==[${PICTAVO_TEST_PER_CASE_LABELS}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
