# korlan_library(<folder> [EXCLUDE <subfolders...>] [TESTS_IN_ONE_RUN] [OWN_DEFINES] DEPENDS <targets...>)
#
# One static library per source folder, named korlan_<folder with / as _>.
# Sources are found by glob so that adding a file needs no edit here; files in
# a "tests" folder are left out of the library and become one GoogleTest
# program per library, run by CTest in shards; each "fuzz/<name>_fuzz.cpp"
# becomes a libFuzzer program of its own (korlan_fuzz_add_targets). A folder without sources yet makes
# no target, and dependencies on such folders are dropped. EXCLUDE leaves out
# subfolders that are libraries of their own. TESTS_IN_ONE_RUN makes the test
# program one CTest test, run once, for programs that set up something costly
# once (a display server). OWN_DEFINES marks a library whose dependencies add
# preprocessor definitions (SDL2's _REENTRANT): the shared precompiled headers
# would not match them, so it and its tests precompile the headers for
# themselves. The library's sources are compiled a batch at a time like the
# tests' (KORLAN_UNITY_LIBRARIES), so names at file scope must differ between
# the sources of one library, and a using-directive at file scope reaches the
# sources after it in its batch.
set(KORLAN_GAME_LIBRARIES "" CACHE INTERNAL "")

# Each test program runs as a few CTest entries, each a shard of its cases in
# one process: a process per case paid the sanitizers' start-up hundreds of
# times over. The shards of one program may run side by side.
set(KORLAN_TEST_SHARDS 2 CACHE STRING "CTest entries per test program")

# Test files are compiled a batch at a time, so the project's headers and
# GoogleTest's templates are parsed and instantiated once a batch instead of
# once a file: the test build's largest cost. Names at file scope must
# therefore be unique within a test program.
option(KORLAN_UNITY_TESTS "Compile each test program's files in batches" ON)
set(KORLAN_UNITY_TEST_BATCH 8 CACHE STRING "Test files compiled together in one batch")
# The same for the libraries' sources: parsing the headers was most of a
# source's compile time, and a batch parses them once. Sources with options
# of their own (the optimised BSP build) stay out of the batches.
option(KORLAN_UNITY_LIBRARIES "Compile each library's sources in batches" ON)
set(KORLAN_UNITY_LIBRARY_BATCH 16 CACHE STRING "Library sources compiled together in one batch")

# Every CTest time limit is multiplied by this (a whole number). The limits
# only end a hang: each lies well above what a machine of two cores, loaded
# beside the suite, takes (some five times an idle machine's time); a slower
# machine raises this instead of the limits.
# The tests' own waits (threads, sockets, child processes) read
# KORLAN_TIMEOUT_SCALE from the environment, which CTest sets to the same.
set(KORLAN_TIMEOUT_SCALE 1 CACHE STRING "Multiplier of every test's time limit")

# The test's time limit: the seconds given times KORLAN_TIMEOUT_SCALE.
function(korlan_test_timeout test seconds)
  math(EXPR scaled "${seconds} * ${KORLAN_TIMEOUT_SCALE}")
  set_property(TEST ${test} PROPERTY TIMEOUT ${scaled})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KORLAN_TIMEOUT_SCALE=${KORLAN_TIMEOUT_SCALE}")
  # The synthesiser's sound-font loader starts an OpenMP pool whose spinning
  # workers outlive the test: at exit the leak check must stop them all, and
  # under load that stop once crashed its tracer. One thread has no pool.
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "OMP_NUM_THREADS=1")
  # The software renderer of the virtual displays draws on one thread: a
  # thread per core cost a tenth more processor time for the same pictures.
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LP_NUM_THREADS=1")
endfunction()

# A long entry's seconds on an idle machine, as its CTest COST: a parallel run
# that has no timings of its own yet (a clean clone) starts the costliest
# first, so that no long one begins last and runs on alone. Later runs go by
# the times CTest kept.
function(korlan_test_cost test seconds)
  set_property(TEST ${test} PROPERTY COST ${seconds})
endfunction()

# Inputs each fuzz target's CTest entry runs from its seeds.
set(KORLAN_FUZZ_RUNS 2000 CACHE STRING "Inputs each fuzz target's CTest entry runs")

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

# A library target's sources compiled in batches (KORLAN_UNITY_LIBRARIES).
function(korlan_unity_library target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${KORLAN_UNITY_LIBRARY_BATCH})
endfunction()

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
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|fuzz)/")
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
  if(ARG_OWN_DEFINES)
    target_precompile_headers(${target} PRIVATE ${KORLAN_LIBRARY_HEADERS})
  else()
    korlan_library_headers()
    target_precompile_headers(${target} REUSE_FROM korlan_library_headers)
  endif()
  if(KORLAN_UNITY_LIBRARIES)
    korlan_unity_library(${target})
  endif()
  if(NOT folder STREQUAL "launcher")
    set(KORLAN_GAME_LIBRARIES "${target};${KORLAN_GAME_LIBRARIES}" CACHE INTERNAL "")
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
      if(KORLAN_UNITY_TESTS)
        set_target_properties(${test_target} PROPERTIES UNITY_BUILD ON
                              UNITY_BUILD_BATCH_SIZE ${KORLAN_UNITY_TEST_BATCH})
      endif()
      if(ARG_OWN_DEFINES)
        target_precompile_headers(${test_target} PRIVATE ${KORLAN_TEST_HEADERS})
      else()
        korlan_test_headers()
        target_precompile_headers(${test_target} REUSE_FROM korlan_test_headers)
      endif()
      if(ARG_TESTS_IN_ONE_RUN)
        add_test(NAME ${test_target} COMMAND ${test_target} --gtest_brief=1
                 WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
        korlan_test_timeout(${test_target} 300)
      else()
        korlan_add_test_shards(${test_target})
      endif()
    endif()
  endif()
  if(KORLAN_TESTS OR KORLAN_FUZZ)
    korlan_fuzz_add_targets(${target} "${dir}" ${ARG_EXCLUDE})
  endif()
endfunction()

# Each "fuzz/<name>_fuzz.cpp" below the library's folder defines
# LLVMFuzzerTestOneInput and becomes the program korlan_fuzz_<name>, linked
# with libFuzzer under Clang and with cmake/fuzzStandaloneMain.cpp (the same
# command line, no coverage) otherwise. In a test build CTest runs it as a
# regression under the build's sanitizers: a target that names seeds (files
# the game's own writers make, core/tests/enFuzzSeeds.h) writes them into a
# fresh corpus first, then KORLAN_FUZZ_RUNS inputs from a fixed seed follow,
# so CI pays a second or two a reader; the inputs in "fuzz/regressions/<name>/"
# beside the source, each one that once found a fault, run first every time; a target whose every input runs a
# world (screens, a scene of behaviours) has KORLAN_FUZZ_RUNS_<name> set
# beside its library instead, the seeds counted in. Configured with KORLAN_FUZZ, the
# libraries carry libFuzzer's coverage and the same programs fuzz for real:
# korlan_fuzz_<name> <corpus folder>.
function(korlan_fuzz_add_targets library dir)
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*_fuzz.cpp")
  list(FILTER fuzzers INCLUDE REGEX "(^|/)fuzz/")
  list(TRANSFORM fuzzers PREPEND "${dir}/")
  korlan_drop_subfolders(fuzzers "${dir}" ${ARGN})
  foreach(source IN LISTS fuzzers)
    get_filename_component(name "${source}" NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name "${name}")
    set(fuzzer "korlan_fuzz_${name}")
    add_executable(${fuzzer} "${source}")
    target_link_libraries(${fuzzer} PRIVATE ${library})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
      target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
      korlan_fuzz_headers()
      target_precompile_headers(${fuzzer} REUSE_FROM korlan_fuzz_headers)
    else()
      target_sources(${fuzzer} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/fuzzStandaloneMain.cpp")
    endif()
    if(KORLAN_TESTS)
      set(corpus "${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name}")
      file(MAKE_DIRECTORY "${corpus}")
      set(runs ${KORLAN_FUZZ_RUNS})
      if(DEFINED KORLAN_FUZZ_RUNS_${name})
        set(runs ${KORLAN_FUZZ_RUNS_${name}})
      endif()
      # Inputs that once found a fault, kept beside the target, run every time.
      get_filename_component(folder "${source}" DIRECTORY)
      set(regressions "")
      if(IS_DIRECTORY "${folder}/regressions/${name}")
        set(regressions "${folder}/regressions/${name}")
      endif()
      add_test(NAME ${fuzzer}
               COMMAND ${fuzzer} -runs=${runs} -seed=1 -max_len=65536 -rss_limit_mb=2048
                       -print_final_stats=0 "-artifact_prefix=${corpus}-" "${corpus}" ${regressions})
      set_tests_properties(${fuzzer} PROPERTIES ENVIRONMENT "KORLAN_FUZZ_SEEDS=${corpus}")
      korlan_test_timeout(${fuzzer} 300)
    endif()
  endforeach()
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

# A target of KORLAN_TEST_HEADERS precompiled for test programs to reuse: its
# flags must be theirs (the libraries in LINKS give their definitions, DEFINES
# the programs' own), or the compiler refuses the headers there.
function(korlan_test_header_target name)
  cmake_parse_arguments(ARG "" "" "LINKS;DEFINES" ${ARGN})
  korlan_header_target(${name} made)
  if(made)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE GTest::gtest ${ARG_LINKS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
    target_precompile_headers(${name} PRIVATE ${KORLAN_TEST_HEADERS})
  endif()
endfunction()

# The one target whose precompiled headers every library's test program reuses.
function(korlan_test_headers)
  korlan_test_header_target(korlan_test_headers DEFINES KORLAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# The standard headers of korlan_library_headers for the fuzz programs, which
# Clang compiles with libFuzzer's coverage: a precompiled header made without
# it is refused there.
function(korlan_fuzz_headers)
  korlan_header_target(korlan_fuzz_headers made)
  if(made)
    target_compile_options(korlan_fuzz_headers PRIVATE -fsanitize=fuzzer)
    target_precompile_headers(korlan_fuzz_headers PRIVATE ${KORLAN_LIBRARY_HEADERS})
  endif()
endfunction()

# The same headers for the whole game's test programs (program/tests): the
# game's libraries give them SDL2's definitions, which korlan_test_headers
# lacks, so they share a copy compiled with those.
function(korlan_game_test_headers)
  korlan_test_header_target(korlan_game_test_headers LINKS PkgConfig::SDL2)
endfunction()

# Every test program of this folder without precompiled headers of its own
# (the whole game's, a file each) reuses korlan_game_test_headers: GoogleTest
# and the standard headers were most of each file's compile time.
function(korlan_game_tests_share_headers)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(NOT target MATCHES "^korlan_.*_tests$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT own AND NOT reused)
      korlan_game_test_headers()
      target_precompile_headers(${target} REUSE_FROM korlan_game_test_headers)
    endif()
  endforeach()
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
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${KORLAN_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    korlan_test_timeout(${name} 600)
  endforeach()
endfunction()

# Compiles a library room's sources optimised, in a build that is not (the
# sanitized test build): for code whose cost the tests pay many times over.
# Sources with options of their own stay out of the library's batches, so the
# room's sources are compiled together through one generated unit instead.
function(korlan_optimise_sources target room)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${room}/*.cpp")
  string(MAKE_C_IDENTIFIER "${room}" name)
  set(unit "${CMAKE_BINARY_DIR}/optimised/${name}.cpp")
  set(text "// The sources of ${room}, compiled together and optimised.\n")
  foreach(source IN LISTS sources)
    string(APPEND text "#include \"${source}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT "${unit}" CONTENT "${text}")
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE "${unit}")
  set_source_files_properties("${unit}" PROPERTIES COMPILE_OPTIONS "-O2" SKIP_PRECOMPILE_HEADERS ON
                                                   SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The libraries' own optimisation in the sanitized test build: the in-process
# races, the demo data's model compiler and the fuzz targets run the game's
# physics and collision for most of the suite's processor time, two to three
# times faster at -O1 with the sanitizers' checks intact. The test programs stay
# unoptimised, quicker to compile. The shared precompiled headers take the
# same flags, since the compiler refuses those made with other optimisation.
if(KORLAN_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(korlan_test_library_opt_default "-O1")
else()
  set(korlan_test_library_opt_default "")
endif()
set(KORLAN_TEST_LIBRARY_OPT "${korlan_test_library_opt_default}" CACHE STRING
    "Optimisation flags of the libraries (not the test programs) in the sanitized test build")

# Gives every static library of the top folder, and the precompiled headers
# they reuse, KORLAN_TEST_LIBRARY_OPT; called once all targets exist.
function(korlan_optimise_libraries)
  if(NOT KORLAN_TEST_LIBRARY_OPT)
    return()
  endif()
  get_directory_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR target STREQUAL "korlan_library_headers")
      target_compile_options(${target} PRIVATE ${KORLAN_TEST_LIBRARY_OPT})
    endif()
  endforeach()
endfunction()
