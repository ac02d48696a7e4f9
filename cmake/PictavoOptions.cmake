add_library(pictavo_options INTERFACE)
target_compile_features(pictavo_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(pictavo_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic>)
# Every library includes by path from the repository root: "platform/core/AnsiString.h".
target_include_directories(pictavo_options INTERFACE ${PROJECT_SOURCE_DIR})
if(PICTAVO_SANITIZE)
  target_compile_options(pictavo_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(pictavo_options INTERFACE -fsanitize=address,undefined)
  # GCC's sanitizer runtime is a shared library that intercepts dlopen, so the loader takes it,
  # not the executable, for the caller and ignores the executable's run path (DT_RUNPATH): the
  # program's modules in bin/program would not be found from a test. The older DT_RPATH of
  # the executable is searched for every caller.
  target_link_options(pictavo_options INTERFACE -Wl,--disable-new-dtags)
endif()
if(PICTAVO_FUZZ)
  # Instrument every library for coverage; the fuzz executables add the libFuzzer main.
  # An undefined behaviour ends the run as a finding, as a crash does.
  target_compile_options(pictavo_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(pictavo_options INTERFACE -fsanitize=address,undefined)
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The program's own modules and helpers lie beside its executable, where the program looks
# for them first; executables of the build tree (tests, benchmarks) find them through their
# run path.
set(PICTAVO_MODULE_DIR ${CMAKE_BINARY_DIR}/bin/program)
list(APPEND CMAKE_BUILD_RPATH ${PICTAVO_MODULE_DIR})

# pictavo_library(name folder SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder.
function(pictavo_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC pictavo_options ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# pictavo_program_module(name SOURCES ... LIBS ...)
# A module of the program (lib<name>.so beside its executable), loaded on first use through
# TLazyLibrary::ProgramModule; only its entry point is exported.
function(pictavo_program_module name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  target_link_libraries(${name} PRIVATE pictavo_options ${A_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX lib LIBRARY_OUTPUT_DIRECTORY ${PICTAVO_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden)
  install(TARGETS ${name} LIBRARY DESTINATION bin/program)
endfunction()

# pictavo_lazy_headers(target imported...)
# The headers of libraries the target loads on first use (platform/core/LazyLibrary.h), without
# linking them: the program then does not load them at start.
function(pictavo_lazy_headers name)
  foreach(lib ${ARGN})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_OPTIONS>)
  endforeach()
endfunction()
