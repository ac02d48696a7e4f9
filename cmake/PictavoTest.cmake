include(GoogleTest)

# Sanitized builds report leaks at exit. Leaks of system libraries (fontconfig, D-Bus, ...)
# with no frame of ours are suppressed by library name in one file, which scripts/fuzz uses
# too; every other leak still fails the test.
set(PICTAVO_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
set(PICTAVO_TEST_ENVIRONMENT)
if(PICTAVO_SANITIZE OR PICTAVO_FUZZ)
  set(PICTAVO_TEST_ENVIRONMENT ENVIRONMENT "LSAN_OPTIONS=suppressions=${PICTAVO_LSAN_SUPPRESSIONS}:print_suppressions=0")
endif()

# pictavo_add_test(<target> FOLDER <folder> LABEL <unit|gui|x11|net|media>
#                  SOURCES ... [LIBS ...] [TIMEOUT s])
# One test executable per library's tests/ folder. Every test name starts with "<folder>/",
# every test runs through scripts/test-env, which gives it its own temporary HOME, XDG
# folders, TMPDIR and a fixed locale, and sets up the display its label asks for.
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
  set_target_properties(${target} PROPERTIES
    CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/test-env;${A_LABEL}")
  set(props LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT} ${PICTAVO_TEST_ENVIRONMENT})
  if(A_LABEL STREQUAL "x11")
    list(APPEND props RESOURCE_LOCK x11display)
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${A_FOLDER}/"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
