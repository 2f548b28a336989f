# korlan_library(<folder> [EXCLUDE <subfolders...>] [TESTS_IN_ONE_RUN] DEPENDS <targets...>)
#
# One static library per source folder, named korlan_<folder with / as _>.
# Sources are found by glob so that adding a file needs no edit here; files in
# a "tests" folder are left out of the library and become one GoogleTest
# program per library, discovered by CTest. A folder without sources yet makes
# no target, and dependencies on such folders are dropped. EXCLUDE leaves out
# subfolders that are libraries of their own. TESTS_IN_ONE_RUN makes the test
# program one CTest test, run once, for programs that set up something costly
# once (a display server).
set(KORLAN_GAME_LIBRARIES "" CACHE INTERNAL "")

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
  cmake_parse_arguments(ARG "TESTS_IN_ONE_RUN" "" "DEPENDS;EXCLUDE" ${ARGN})
  korlan_target_name("${folder}" target)
  set(dir "${CMAKE_SOURCE_DIR}/${folder}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/tests/")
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
  if(NOT folder STREQUAL "launcher")
    set(KORLAN_GAME_LIBRARIES "${target};${KORLAN_GAME_LIBRARIES}" CACHE INTERNAL "")
  endif()

  if(KORLAN_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/*_test.cpp")
    list(FILTER tests INCLUDE REGEX "/tests/")
    korlan_drop_subfolders(tests "${dir}" ${ARG_EXCLUDE})
    if(tests)
      set(test_target "${target}_tests")
      add_executable(${test_target} ${tests})
      target_link_libraries(${test_target} PRIVATE ${target} GTest::gtest GTest::gtest_main)
      target_compile_definitions(${test_target} PRIVATE KORLAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      if(ARG_TESTS_IN_ONE_RUN)
        add_test(NAME ${test_target} COMMAND ${test_target} WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
        set_tests_properties(${test_target} PROPERTIES TIMEOUT 300)
      else()
        gtest_discover_tests(${test_target}
          WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
          DISCOVERY_MODE PRE_TEST
          DISCOVERY_TIMEOUT 60)
      endif()
    endif()
  endif()
endfunction()
