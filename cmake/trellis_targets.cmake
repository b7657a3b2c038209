# Helpers shared by every folder's CMakeLists.txt.

# Warnings on and fatal for our own code (not for GoogleTest's).
function(trellis_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wformat=2)
endfunction()

# A library of our own code: trellis_library(name SOURCES ... LIBS ...).
function(trellis_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  trellis_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(L_LIBS)
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  endif()
endfunction()

# A GoogleTest program, one ctest test: trellis_test(name SOURCES ... LIBS ...).
# On the Windows build ctest starts it under Wine through the emulator.
function(trellis_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  trellis_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  # A message box that no test double answers would wait for ever.
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()
