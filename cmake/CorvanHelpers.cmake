# corvan_add_test(NAME SOURCES... LIBS libs...)
# One GoogleTest executable with the shared TestMain.cpp; every test in it is registered with CTest.
# Tests run from the build folder with CORVAN_SOURCE_DIR pointing at the checkout.
function(corvan_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE CORVAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             CORVAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # TestMain.cpp puts SDL on its dummy drivers.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# corvan_add_bench(NAME SOURCES... LIBS libs...)
function(corvan_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# corvan_add_fuzzer(NAME SOURCES... LIBS libs...)
# NAME must start with fuzz_; its seed corpus, if any, lives in fuzz/<subsystem>/corpus/<NAME without fuzz_>.
function(corvan_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(corvan_fuzzers ${name})
endfunction()
