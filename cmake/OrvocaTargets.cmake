# SPDX-License-Identifier: GPL-3.0-or-later
# Per-target warnings and sanitizers, switched on for every target of ours.

function(orvoca_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ORVOCA_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ORVOCA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A library of ours from every source file of one or more folders (folders own their files),
# and from single SOURCES where a folder's files go to more than one library.
function(orvoca_library target type)
  cmake_parse_arguments(ARG "" "" "FOLDERS;SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(folder ${ARG_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    # Headers only so far: an interface library keeps the dependants linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS} ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${target} ${type} ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} PUBLIC ${ARG_PUBLIC_LIBS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  orvoca_target_options(${target})
endfunction()

# A library that the programs load by file name from their folder when it is first needed
# (lib<name>.so), from one folder with its entry points and their exports.map: only the entry
# points are visible outside, its copies of our code and of standard templates stay inside.
function(orvoca_loaded_library target name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  orvoca_library(${target} MODULE FOLDERS ${folder} LIBS ${ARG_LIBS})
  set(exports ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/exports.map)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX lib
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS ${exports})
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports})
endfunction()

# A GoogleTest program registered with CTest under a label.
function(orvoca_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvoca_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  orvoca_target_options(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ORVOCA_PROGRAM_DIR=${ORVOCA_PROGRAM_DIR};ORVOCA_TEST_BIN_DIR=${CMAKE_BINARY_DIR}/tests;ORVOCA_SOURCE_DIR=${PROJECT_SOURCE_DIR};${ARG_ENVIRONMENT}")
endfunction()
