# Helpers shared by every target of the project.

include(${CMAKE_CURRENT_LIST_DIR}/LinkGuard.cmake)
# The scene and the screens' libraries, which the rules and the player data must not link:
# tc_forbid_links(TARGET FORBID ${TC_SCENE_AND_UI_LIBRARIES}).
set(TC_SCENE_AND_UI_LIBRARIES tc_engine_scene tc_engine_ui tc_game_ui)

# Strict warnings for our own code; generated and third-party code opts out.
function(tc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
  # GCC 12 at -O2 and above reports -Wrestrict inside std::string for plain "text" + string
  # concatenation (a known false positive of that compiler), so it stays a warning there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# tc_library(name SOURCES ... [DEPS ...]): one library target of a layer.
function(tc_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tc_warnings(${name})
endfunction()

# tc_test(name SOURCES ... [DEPS ...]): one GoogleTest executable registered with CTest.
function(tc_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  tc_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TC_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# tc_bench(name SOURCES ... [DEPS ...]): one Google Benchmark executable under build/bench/bench.
function(tc_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  tc_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# Adds every direct subdirectory of the current source dir that has a CMakeLists.txt.
function(tc_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
