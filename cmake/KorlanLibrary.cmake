# korlan_library(<folder> DEPENDS <targets...>)
#
# One static library per source folder, named korlan_<folder with / as _>.
# Sources are found by glob so that adding a file needs no edit here; files in
# a "tests" folder are left out of the library and become one GoogleTest
# program per library, discovered by CTest. A folder without sources yet makes
# no target, and dependencies on such folders are dropped.
set(KORLAN_GAME_LIBRARIES "" CACHE INTERNAL "")

function(korlan_target_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} "korlan_${name}" PARENT_SCOPE)
endfunction()

function(korlan_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  korlan_target_name("${folder}" target)
  set(dir "${CMAKE_SOURCE_DIR}/${folder}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/tests/")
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
  if(NOT folder STREQUAL "launcher")
    set(KORLAN_GAME_LIBRARIES "${target};${KORLAN_GAME_LIBRARIES}" CACHE INTERNAL "")
  endif()

  if(KORLAN_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/*_test.cpp")
    list(FILTER tests INCLUDE REGEX "/tests/")
    if(tests)
      set(test_target "${target}_tests")
      add_executable(${test_target} ${tests})
      target_link_libraries(${test_target} PRIVATE ${target} GTest::gtest GTest::gtest_main)
      target_compile_definitions(${test_target} PRIVATE KORLAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      gtest_discover_tests(${test_target}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
    endif()
  endif()
endfunction()
