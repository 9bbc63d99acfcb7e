# Build rules shared by every folder: one library for each folder of src/, one test program for each folder
# of tests/, warnings as errors, ccache, a fast linker and a precompiled header for the widget libraries.

find_program(QZ_CCACHE ccache)
if(QZ_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QZ_CCACHE})
endif()

find_program(QZ_MOLD mold)
if(QZ_MOLD AND NOT QZ_SANITIZE STREQUAL "thread")
  add_link_options(-fuse-ld=mold)
endif()

# GCC 12 reports uninitialised values and out-of-bounds accesses that its own optimiser invents inside the
# standard library at -O3; those stay warnings, so that an optimised build never fails on them.
set(QZ_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized -Wno-error=array-bounds -Wno-error=stringop-overflow
    -Wno-error=restrict>)

if(QZ_SANITIZE)
  add_compile_options(-fsanitize=${QZ_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QZ_SANITIZE})
endif()

# In the fuzz build every library carries the fuzzer's coverage counters, so that the fuzzer is guided by the
# reader it calls and not only by its own small target.
if(QZ_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Qt's moc, uic and rcc run where a target asks for them.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

set(QZ_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# qz_library(NAME [WIDGETS] SOURCES ... [DEPENDS ...])
#   A library for one folder of src/. Every library sees src/ as its include root, so that an include names
#   its floor: #include "platform/base/clock.h". WIDGETS marks the libraries that may link QtWidgets; they get
#   the precompiled header.
function(qz_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${QZ_SOURCE_ROOT})
  target_compile_options(${name} PRIVATE ${QZ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    target_precompile_headers(${name} PRIVATE <QtWidgets>)
  endif()
endfunction()

# qz_tests(NAME [WIDGETS] SOURCES ... [DEPENDS ...])
#   The test program of one folder of tests/, named NAME_tests, with the shared test main (a QApplication
#   for WIDGETS, else a QCoreApplication). Each test case becomes a CTest test whose name starts with NAME,
#   so `scripts/test platform/base` runs only that folder.
function(qz_tests name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name}_tests ${ARG_SOURCES})
  target_compile_options(${name}_tests PRIVATE ${QZ_WARNINGS})
  if(ARG_WIDGETS)
    set(main qz_widget_test_main)
  else()
    set(main qz_test_main)
  endif()
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPENDS} ${main} GTest::gtest GTest::gmock)
  set(sanitizer_properties)
  if(QZ_TSAN_SUPPRESSIONS)
    set(sanitizer_properties ENVIRONMENT_MODIFICATION "TSAN_OPTIONS=set:suppressions=${QZ_TSAN_SUPPRESSIONS}")
  endif()
  gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${sanitizer_properties} TIMEOUT 120)
endfunction()

# qz_test_language(NAME FIXTURE DEFINITION)
#   The language file fixtures/FIXTURE.ts of the folder, turned into FIXTURE.qm before NAME_tests is built;
#   the test program finds its path in the macro DEFINITION.
function(qz_test_language name fixture definition)
  set(ts ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/${fixture}.ts)
  set(qm ${CMAKE_CURRENT_BINARY_DIR}/${fixture}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND Qt6::lrelease -silent -idbased ${ts} -qm ${qm}
    DEPENDS ${ts})
  add_custom_target(${name}_test_languages DEPENDS ${qm})
  add_dependencies(${name}_tests ${name}_test_languages)
  target_compile_definitions(${name}_tests PRIVATE ${definition}="${qm}")
endfunction()

# qz_benchmark(NAME SOURCES ... [DEPENDS ...] [INCLUDES ...])
#   bench_NAME: a Google Benchmark program with two cases, "measured" and "yardstick"; scripts/bench runs both
#   and compares their ratio and the peak memory with the target in tools/bench/targets.txt. INCLUDES are
#   extra include folders; give them here, because presets without benchmarks have no bench_NAME target.
function(qz_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;INCLUDES" ${ARGN})
  if(NOT QZ_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(bench_${name} ${ARG_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${ARG_INCLUDES})
  target_compile_options(bench_${name} PRIVATE ${QZ_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark_main)
endfunction()

# qz_fuzzer(NAME SOURCES ... [DEPENDS ...])
#   fuzz_NAME: a libFuzzer target for one reader, built only in the fuzz preset.
function(qz_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT QZ_BUILD_FUZZERS)
    return()
  endif()
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE ${QZ_WARNINGS} -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
endfunction()

# Adds every folder below ROOT that has a CMakeLists.txt, so that a new folder needs no edit elsewhere.
# Folders never add their subfolders themselves.
function(qz_add_folders root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list ${lists})
    get_filename_component(folder ${list} DIRECTORY)
    add_subdirectory(${root}/${folder} ${folder})
  endforeach()
endfunction()
