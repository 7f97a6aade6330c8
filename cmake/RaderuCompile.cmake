# Compiler settings shared by every target of the project.
add_compile_options(-Wall -Wextra)
if(RADERU_WERROR)
  add_compile_options(-Werror)
endif()

if(RADERU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # Every built program that runs (tests, the generators) runs with address randomisation
  # off: see the script.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/without-aslr.sh)
endif()

if(RADERU_TSAN)
  if(RADERU_SANITIZE)
    message(FATAL_ERROR "RADERU_TSAN and RADERU_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # Every built program that runs (tests, the skin generator) runs with address
  # randomisation off: see the script.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/without-aslr.sh)
endif()

if(RADERU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "RADERU_FUZZ needs clang (libFuzzer)")
  endif()
  # Instrument everything for coverage; only the fuzz executables link the fuzzer main.
  # The ignore list is used through a copy named by its hash: neither the build tool nor the
  # compiler cache looks into the file, but both see a changed name and build everything anew
  # (a changed definition is not enough: the cache may match the preprocessed source).
  set(ignore_source ${PROJECT_SOURCE_DIR}/fuzz/coverage-ignore.txt)
  file(MD5 ${ignore_source} ignore_hash)
  set(RADERU_COVERAGE_IGNORE ${CMAKE_BINARY_DIR}/coverage-ignore-${ignore_hash}.txt)
  configure_file(${ignore_source} ${RADERU_COVERAGE_IGNORE} COPYONLY)
  set(address_source ${PROJECT_SOURCE_DIR}/fuzz/address-ignore.txt)
  file(MD5 ${address_source} address_hash)
  set(RADERU_ADDRESS_IGNORE ${CMAKE_BINARY_DIR}/address-ignore-${address_hash}.txt)
  configure_file(${address_source} ${RADERU_ADDRESS_IGNORE} COPYONLY)
  # UndefinedBehaviorSanitizer without its per-access checks (null, alignment, pointer
  # overflow): AddressSanitizer reports a bad access already, and those checks on every
  # field of thousands of records cost a third of the time. The arithmetic checks stay.
  set(fuzz_sanitizers -fsanitize=address,undefined
    -fno-sanitize=null,alignment,pointer-overflow,vptr)
  add_compile_options(-fsanitize=fuzzer-no-link ${fuzz_sanitizers} -fno-omit-frame-pointer
    -fsanitize-coverage-ignorelist=${RADERU_COVERAGE_IGNORE}
    -fsanitize-ignorelist=${RADERU_ADDRESS_IGNORE})
  add_link_options(${fuzz_sanitizers})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/without-aslr.sh)
endif()

# raderu_add_test(NAME name SOURCES ... LIBS ... [ENV ...] [LABELS ...] [X11])
# One GoogleTest executable registered with CTest. Tests run from the bin folder so that
# they find the device-service library, skins and language files the way the program does.
# X11: a window test that needs an X server. It gets its main() from X11TestMain.cpp and the
# label x11; where no X server answers, its tests skip and CTest counts it as skipped.
function(raderu_add_test)
  cmake_parse_arguments(T "X11" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  if(T_X11)
    list(APPEND T_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/X11TestMain.cpp)
    list(APPEND T_LABELS x11)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${RADERU_BIN_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_ENV)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_X11)
    set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()

# raderu_add_benchmark(NAME name SOURCES ... LIBS ...)
function(raderu_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY RADERU_BENCHMARKS ${B_NAME})
endfunction()

# raderu_add_fuzzer(NAME name SOURCES ... LIBS ...)
function(raderu_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY RADERU_FUZZERS ${F_NAME})
endfunction()
