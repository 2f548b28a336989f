# korlan_library(<folder> [EXCLUDE <subfolders...>] [TESTS_IN_ONE_RUN] [OWN_DEFINES] DEPENDS <targets...>)
#
# One static library per source folder, named korlan_<folder with / as _>.
# Sources are found by glob so that adding a file needs no edit here; files in
# a "tests" folder are left out of the library and become one GoogleTest
# program per library, run by CTest in shards. A folder without sources yet makes
# no target, and dependencies on such folders are dropped. EXCLUDE leaves out
# subfolders that are libraries of their own. TESTS_IN_ONE_RUN makes the test
# program one CTest test, run once, for programs that set up something costly
# once (a display server). OWN_DEFINES marks a library whose dependencies add
# preprocessor definitions (SDL2's _REENTRANT): the shared precompiled headers
# would not match them, so it and its tests parse the headers themselves.
# With KORLAN_FUZZ, each tests/<name>_fuzz.cpp becomes a libFuzzer program
# <library target>_<name> (scripts/fuzz.sh builds and runs them).
set(KORLAN_GAME_LIBRARIES "" CACHE INTERNAL "")

# Each test program runs as a few CTest entries, each a shard of its cases in
# one process: a process per case paid the sanitizers' start-up hundreds of
# times over. The shards of one program may run side by side.
set(KORLAN_TEST_SHARDS 2 CACHE STRING "CTest entries per test program")

# Headers that almost every test file includes, compiled once for all test
# programs: GoogleTest and the standard library's heaviest.
set(KORLAN_TEST_HEADERS
  <gtest/gtest.h>
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <filesystem> <fstream> <functional>
  <limits> <map> <memory> <optional> <random> <set> <sstream> <string> <utility> <vector>)

# The standard headers most library sources include, compiled once for all
# libraries: parsing them was most of a library source's compile time.
set(KORLAN_LIBRARY_HEADERS
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstdio> <cstring> <functional> <limits> <map>
  <memory> <mutex> <optional> <string> <string_view> <utility> <vector>)

function(korlan_target_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} "korlan_${name}" PARENT_SCOPE)
endfunction()

# Removes from the list the files under any of the subfolders of dir.
function(korlan_drop_subfolders list_var dir)
  set(kept "")
  foreach(file IN LISTS ${list_var})
    set(inside FALSE)
    foreach(sub IN LISTS ARGN)
      string(FIND "${file}" "${dir}/${sub}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(${list_var} "${kept}" PARENT_SCOPE)
endfunction()

function(korlan_library folder)
  cmake_parse_arguments(ARG "TESTS_IN_ONE_RUN;OWN_DEFINES" "" "DEPENDS;EXCLUDE" ${ARGN})
  korlan_target_name("${folder}" target)
  set(dir "${CMAKE_SOURCE_DIR}/${folder}")

  # Relative paths: the checkout itself may lie under a folder named "tests".
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "(^|/)tests/")
  list(TRANSFORM sources PREPEND "${dir}/")
  korlan_drop_subfolders(sources "${dir}" ${ARG_EXCLUDE})
  if(NOT sources)
    return()
  endif()

  set(links "")
  foreach(dep IN LISTS ARG_DEPENDS)
    if(dep MATCHES "::")
      list(APPEND links "${dep}")
    else()
      korlan_target_name("${dep}" dep_target)
      if(TARGET ${dep_target})
        list(APPEND links ${dep_target})
      endif()
    endif()
  endforeach()

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${links})
  if(NOT ARG_OWN_DEFINES)
    korlan_library_headers()
    target_precompile_headers(${target} REUSE_FROM korlan_library_headers)
  endif()
  if(NOT folder STREQUAL "launcher")
    set(KORLAN_GAME_LIBRARIES "${target};${KORLAN_GAME_LIBRARIES}" CACHE INTERNAL "")
  endif()

  if(KORLAN_FUZZ)
    korlan_add_fuzzers(${target} "${dir}" ${ARG_EXCLUDE})
  endif()

  if(KORLAN_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*_test.cpp")
    list(FILTER tests INCLUDE REGEX "(^|/)tests/")
    list(TRANSFORM tests PREPEND "${dir}/")
    korlan_drop_subfolders(tests "${dir}" ${ARG_EXCLUDE})
    if(tests)
      set(test_target "${target}_tests")
      add_executable(${test_target} ${tests})
      target_link_libraries(${test_target} PRIVATE ${target} GTest::gtest GTest::gtest_main)
      target_compile_definitions(${test_target} PRIVATE KORLAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      if(NOT ARG_OWN_DEFINES)
        korlan_test_headers()
        target_precompile_headers(${test_target} REUSE_FROM korlan_test_headers)
      endif()
      if(ARG_TESTS_IN_ONE_RUN)
        add_test(NAME ${test_target} COMMAND ${test_target} --gtest_brief=1
                 WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
        set_tests_properties(${test_target} PROPERTIES TIMEOUT 300)
      else()
        korlan_add_test_shards(${test_target})
      endif()
    endif()
  endif()
endfunction()

# An object target compiled only for the precompiled headers others reuse;
# made once, so "made" is false when it is there already.
function(korlan_header_target name made)
  set(${made} FALSE PARENT_SCOPE)
  if(TARGET ${name})
    return()
  endif()
  set(source "${CMAKE_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Compiled only for its precompiled headers.\n")
  endif()
  add_library(${name} OBJECT "${source}")
  set(${made} TRUE PARENT_SCOPE)
endfunction()

# The one target whose precompiled headers every library reuses.
function(korlan_library_headers)
  korlan_header_target(korlan_library_headers made)
  if(made)
    target_precompile_headers(korlan_library_headers PRIVATE ${KORLAN_LIBRARY_HEADERS})
  endif()
endfunction()

# The one target whose precompiled headers every test program reuses; its
# flags are those of the test programs, so the compiler accepts them there.
function(korlan_test_headers)
  korlan_header_target(korlan_test_headers made)
  if(made)
    target_include_directories(korlan_test_headers PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(korlan_test_headers PRIVATE GTest::gtest)
    target_compile_definitions(korlan_test_headers PRIVATE KORLAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_precompile_headers(korlan_test_headers PRIVATE ${KORLAN_TEST_HEADERS})
  endif()
endfunction()

function(korlan_add_test_shards test_target)
  if(NOT KORLAN_TEST_SHARDS GREATER 0)
    message(FATAL_ERROR "KORLAN_TEST_SHARDS must be 1 or more, not \"${KORLAN_TEST_SHARDS}\"")
  endif()
  math(EXPR last "${KORLAN_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(KORLAN_TEST_SHARDS EQUAL 1)
      set(name ${test_target})
    else()
      set(name ${test_target}.${shard})
    endif()
    add_test(NAME ${name} COMMAND ${test_target} --gtest_brief=1
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${KORLAN_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}"
      TIMEOUT 600)
  endforeach()
endfunction()

# One libFuzzer program per tests/*_fuzz.cpp of the library's folder.
function(korlan_add_fuzzers target dir)
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*_fuzz.cpp")
  list(FILTER fuzzers INCLUDE REGEX "(^|/)tests/")
  list(TRANSFORM fuzzers PREPEND "${dir}/")
  korlan_drop_subfolders(fuzzers "${dir}" ${ARGN})
  foreach(fuzzer IN LISTS fuzzers)
    get_filename_component(name "${fuzzer}" NAME_WE)
    add_executable(${target}_${name} "${fuzzer}")
    target_link_libraries(${target}_${name} PRIVATE ${target})
    target_link_options(${target}_${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()
