# Shared build settings and helper functions for every component.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(QUINTET_RUN_DIR ${CMAKE_BINARY_DIR}/run)

if(DEFINED ENV{CI} AND "$ENV{CI}" STREQUAL "true")
  set(QUINTET_WERROR ON)
endif()

add_library(quintet_warnings INTERFACE)
target_compile_options(quintet_warnings INTERFACE -Wall -Wextra $<$<BOOL:${QUINTET_WERROR}>:-Werror>)

if(QUINTET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUINTET_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

# quintet_add_test(<name> SOURCES ... LIBS ... [RUN_DIR <game>] [DEPENDS targets...])
# One test executable per deliverable; every case becomes its own ctest entry
# and runs with the dummy SDL drivers (set by testing/test_main.cpp).
function(quintet_add_test name)
  cmake_parse_arguments(T "" "RUN_DIR" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(QUINTET_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/testing/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest quintet_warnings)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  # The environment comes from the test main (ctest's ENVIRONMENT does not survive test
  # discovery as a list), so tests run the same by hand.
  target_compile_definitions(${name} PRIVATE
    QUINTET_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUINTET_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(T_RUN_DIR)
    target_compile_definitions(${name} PRIVATE QUINTET_TEST_RUN_DIR="${QUINTET_RUN_DIR}/${T_RUN_DIR}")
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()

# quintet_add_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer target, only with QUINTET_FUZZ.
function(quintet_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QUINTET_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY QUINTET_FUZZERS ${name})
endfunction()

# quintet_game_program(<game> SOURCES ... LIBS ...): the game program, placed in its run folder.
function(quintet_game_program game)
  cmake_parse_arguments(G "" "" "SOURCES;LIBS" ${ARGN})
  if(QUINTET_FUZZ)
    return()
  endif()
  add_executable(${game} ${G_SOURCES})
  target_link_libraries(${game} PRIVATE ${G_LIBS} quintet_warnings)
  set_target_properties(${game} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUINTET_RUN_DIR}/${game})
endfunction()

# quintet_game_data(<game> GENERATOR <target> [INPUTS files...]): runs the game's data
# generator as "<generator> <run folder> <assets/game folder>" whenever the generator
# or one of its inputs changed; the data lands in build/run/<game>/.
function(quintet_game_data game)
  cmake_parse_arguments(D "" "GENERATOR" "INPUTS" ${ARGN})
  if(QUINTET_FUZZ)
    return()
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/stamps/${game}-data.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUINTET_RUN_DIR}/${game}
    COMMAND $<TARGET_FILE:${D_GENERATOR}> ${QUINTET_RUN_DIR}/${game} ${CMAKE_SOURCE_DIR}/assets/${game}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${D_GENERATOR} ${D_INPUTS}
    COMMENT "Generating ${game} data"
    VERBATIM)
  add_custom_target(${game}_data ALL DEPENDS ${stamp})
endfunction()
