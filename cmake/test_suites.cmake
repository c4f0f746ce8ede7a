# GoogleTest and the way a suite's cases become tests of ctest.
#
# On Linux every case is a ctest test of its own (gtest_discover_tests). A
# Windows build runs its suites under Wine, where each process start costs
# far more: there a whole suite is one test, run by scripts/wine-test in a
# copy of one Wine prefix that the run makes first (the fixture
# wine_prefix, made by scripts/wine-prefix).
include(GoogleTest)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
else()
  # Debian ships GoogleTest's sources for exactly this: built here with the
  # cross compiler, as static libraries.
  set(toolset_googletest_source /usr/src/googletest)
  if(NOT EXISTS ${toolset_googletest_source}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are missing: scripts/bootstrap installs googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Its build names the targets GTest::gtest, GTest::gtest_main, GTest::gmock.
  add_subdirectory(${toolset_googletest_source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  set(TOOLSET_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(TOOLSET_WINE_TEST ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test)
  add_test(NAME wine_prefix
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-prefix ${TOOLSET_WINE_PREFIX})
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix)
endif()

# toolset_gtest_suite(target [TEST_FILTER filter] [PROPERTIES name value...]
#                     [any other argument of gtest_discover_tests])
# Adds the suite built as target. Under Wine one test per call, named after
# the target (a second call of the same target gets a number).
function(toolset_gtest_suite target)
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} ${ARGN})
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 suite "" "TEST_FILTER;DISCOVERY_TIMEOUT" "PROPERTIES")
  get_property(calls GLOBAL PROPERTY toolset_suite_calls_${target})
  if(calls)
    math(EXPR calls "${calls} + 1")
    set(name ${target}_${calls})
  else()
    set(calls 1)
    set(name ${target})
  endif()
  set_property(GLOBAL PROPERTY toolset_suite_calls_${target} ${calls})
  set(filter)
  if(suite_TEST_FILTER)
    set(filter --gtest_filter=${suite_TEST_FILTER})
  endif()
  add_test(NAME ${name}
    COMMAND ${TOOLSET_WINE_TEST} ${TOOLSET_WINE_PREFIX} $<TARGET_FILE:${target}> ${filter})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix ${suite_PROPERTIES})
endfunction()
