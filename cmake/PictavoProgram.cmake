# The program level: app/, capturectl/, files/, editor/, output/ and scrolling/ share one
# TMainForm and the program's forms, include each other's headers, and stay one static
# library each (pictavo_<folder>). Calls between them go both ways, so nothing links one
# of them alone: the executable and every test that builds forms link pictavo_program,
# which lists all six as one group that the linker searches until nothing is missing.
set(PICTAVO_PROGRAM_FOLDERS app capturectl files editor output scrolling)
# The layer's Qt targets, which the program's libraries reach through it.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)

set(_members "")
foreach(_folder IN LISTS PICTAVO_PROGRAM_FOLDERS)
  list(APPEND _members pictavo_${_folder})
endforeach()
list(JOIN _members "," _members)
add_library(pictavo_program INTERFACE)
target_link_libraries(pictavo_program INTERFACE "$<LINK_GROUP:RESCAN,${_members}>")

# What every program folder may use below it.
add_library(pictavo_program_deps INTERFACE)
target_link_libraries(pictavo_program_deps INTERFACE
  pictavo_options pictavo_capture pictavo_vector pictavo_storage pictavo_util_ui pictavo_util
  pictavo_imaging pictavo_ui pictavo_desktop pictavo_system pictavo_net pictavo_graphics pictavo_core)

# pictavo_program_library(<folder> [EXCLUDE file ...]): the folder's library from its *.cpp.
function(pictavo_program_library folder)
  cmake_parse_arguments(A "" "" "EXCLUDE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_x})
  endforeach()
  add_library(pictavo_${folder} STATIC ${_sources})
  target_link_libraries(pictavo_${folder} PUBLIC pictavo_program_deps)
  target_precompile_headers(pictavo_${folder} PRIVATE <string> <vector> <memory> <algorithm> <functional>)
endfunction()

# pictavo_program_tests(<folder>): tests/*Test.cpp offscreen (gui), tests/X11*Test.cpp under
# Xvfb (x11), each linked with the whole program.
function(pictavo_program_tests folder)
  if(NOT PICTAVO_TESTS)
    return()
  endif()
  file(GLOB _gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*Test.cpp)
  list(FILTER _gui EXCLUDE REGEX "X11[^/]*Test\\.cpp$")
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*Support.cpp)
  if(_gui)
    pictavo_add_test(${folder}_tests FOLDER ${folder} LABEL gui SOURCES ${_gui} ${_support}
      LIBS pictavo_program pictavo_gui_test_main)
    target_precompile_headers(${folder}_tests PRIVATE <gtest/gtest.h> <string> <vector>)
  endif()
  file(GLOB _x11 CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/X11*Test.cpp)
  if(_x11)
    pictavo_add_test(${folder}_x11_tests FOLDER ${folder} LABEL x11 SOURCES ${_x11} ${_support}
      LIBS pictavo_program pictavo_gui_test_main)
  endif()
endfunction()
